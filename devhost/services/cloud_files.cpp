/*
 * Carries cloud files through a drag: WriteCloudFileInfo encodes the list into a data object,
 * DropCloudFiles finds and decodes it and raises CloudUploadStarted, and GetCloudFileList reads
 * the files back from that event's bag. The writer and the reader share the bag's key names, so
 * they must change together. FileViewer stands apart and keeps the preview requests.
 */
#include "devhost/services/cloud_files.h"

#include "devhost/libs/bag_codec.h"
#include "devhost/libs/faults.h"

namespace devhost {
namespace {

std::string BytesOf(IDataObject* data, FORMATETC format) {
  STGMEDIUM medium = {};
  if (FAILED(data->GetData(&format, &medium))) return {};
  // GlobalSize may be larger than the size that was asked for, so extra bytes can follow the
  // encoded bag.
  std::string bytes(static_cast<char*>(GlobalLock(medium.hGlobal)), GlobalSize(medium.hGlobal));
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  return bytes;
}

}  // namespace

STDMETHODIMP FileViewer::RequestPreview(int, REFGUID, IZQData* file) {
  if (Fails("fileview.request") || !Bag(file).Has("str_file_id")) return E_FAIL;
  shown.emplace_back(file);
  return S_OK;
}

bool DropCloudFiles(IDataObject* data, ChatId chat) {
  CComPtr<IEnumFORMATETC> formats;
  data->EnumFormatEtc(DATADIR_GET, formats.Put());
  for (FORMATETC format; formats && formats->Next(1, &format, nullptr) == S_OK;) {
    wchar_t name[MAX_PATH] = {};
    // Predefined formats such as CF_HDROP have no registered name, so the call gives 0 and they
    // are passed over.
    if (!GetClipboardFormatNameW(format.cfFormat, name, ARRAYSIZE(name))) continue;
    if (const Bag list = DecodeBag(BytesOf(data, format))) {
      // The first format that decodes to a bag wins. Its name goes along as "strFormat", which
      // GetCloudFileList returns to its caller.
      The<Chats>().RaiseEvent(chat, ChatEvent::CloudUploadStarted, list.Set("strFormat", name));
      return true;
    }
  }
  return false;
}

}  // namespace devhost

BOOL CloudFile::WriteCloudFileInfo(DWORD uin, IDataObject* data, LPCWSTR format,
                                   const std::vector<CloudFileInfo>& files, STGMEDIUM* medium) {
  if (devhost::Fails("cloudfiles.write")) return FALSE;
  const Array list = Array::Create();
  for (const CloudFileInfo& file : files) {
    list.Append(Bag::Create()
                    .Set("nKind", file.kind)
                    .Set("strFileId", file.fileId)
                    .Set("strName", file.name)
                    .Set("u64Size", file.size)
                    .Set("bFolder", file.isFolder));
  }
  const std::string bytes =
      devhost::EncodeBag(Bag::Create().Set("dwOwner", uin).Set("arCloudFiles", list));
  // The handle of a GMEM_FIXED block is its address, so the copy below needs no GlobalLock.
  const HGLOBAL block = GlobalAlloc(GMEM_FIXED, bytes.size());
  if (!block) return FALSE;
  memcpy(block, bytes.data(), bytes.size());

  *medium = {.tymed = TYMED_HGLOBAL, .hGlobal = block, .pUnkForRelease = nullptr};
  FORMATETC description = {static_cast<CLIPFORMAT>(RegisterClipboardFormatW(format)), nullptr,
                           DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  // FALSE leaves the block with the caller, who gets it in `medium`, even when SetData fails. The
  // returns above leave `medium` untouched.
  return SUCCEEDED(data->SetData(&description, medium, FALSE));
}

BOOL CloudFile::GetCloudFileList(IZQData* event, uint64_t& uin, CZQStringW& format,
                                 std::vector<CloudFileInfo>& files) {
  const Bag drop = event;
  uin = drop.GetUInt64("dwOwner");
  format = drop.GetString("strFormat");
  for (const Bag& file : drop.GetArray("arCloudFiles").Bags()) {
    files.push_back({file.GetEnum<Kind>("nKind"), file.GetString("strFileId"),
                     file.GetString("strName"), file.GetUInt64("u64Size"),
                     file.GetBool("bFolder")});
  }
  return !files.empty();
}
