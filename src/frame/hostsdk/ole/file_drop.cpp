#include "frame/hostsdk/ole/file_drop.h"

#include <shlobj.h>

#include "frame/hostsdk/ole/medium.h"

UniqueGlobal BuildHDropFromPathArray(const std::vector<CZQStringW>& paths) {
  if (paths.empty()) return nullptr;
  std::wstring names;
  for (const CZQStringW& path : paths) names.append(path.View()).push_back(L'\0');

  constexpr DROPFILES kHeader = {
      .pFiles = sizeof(DROPFILES), .pt = {}, .fNC = FALSE, .fWide = TRUE};
  constexpr size_t kZeroTail = 8;  // Ends the list.
  const size_t nameBytes = names.size() * sizeof(wchar_t);
  UniqueGlobal block(GlobalAlloc(GHND | GMEM_SHARE, sizeof kHeader + nameBytes + kZeroTail));
  const GlobalView bytes(block.get());
  if (!bytes.Data()) return nullptr;
  memcpy(bytes.Data(), &kHeader, sizeof kHeader);
  memcpy(bytes.Data() + sizeof kHeader, names.data(), nameBytes);
  return block;
}

bool SetGlobalData(IDataObject* data, CLIPFORMAT format, UniqueGlobal block) {
  FORMATETC description = GlobalFormat(format);
  STGMEDIUM medium = {.tymed = TYMED_HGLOBAL, .hGlobal = block.get(), .pUnkForRelease = nullptr};
  if (!block || FAILED(data->SetData(&description, &medium, TRUE))) return false;
  static_cast<void>(block.release());
  return true;
}
