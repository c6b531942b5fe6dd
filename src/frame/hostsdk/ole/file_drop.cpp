#include "frame/hostsdk/ole/file_drop.h"

#include <shellapi.h>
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

std::vector<CZQStringW> ReadDroppedPaths(IDataObject* data) {
  FORMATETC format = GlobalFormat(CF_HDROP);
  Medium medium;
  if (!data || FAILED(data->GetData(&format, medium.Put()))) return {};

  const auto drop = static_cast<HDROP>(medium.Get().hGlobal);
  std::vector<CZQStringW> paths;
  for (UINT i = 0, count = DragQueryFileW(drop, UINT_MAX, nullptr, 0); i < count; ++i) {
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
    if (!DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1))) return {};
    paths.emplace_back(path);
  }
  return paths;
}
