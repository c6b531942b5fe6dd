#include "devhost/services/pictures/thumbnails.h"

#include <fstream>

#include "devhost/libs/faults.h"
#include "devhost/libs/file_system.h"
#include "devhost/libs/loop.h"
#include "devhost/services/transfer/group_space.h"

namespace devhost {
namespace {

namespace fs = std::filesystem;

// A file without a key is known by its path.
fs::path PlaceOf(const CZQStringW& key, const CZQStringW& file) {
  const auto name = Util::Encode::Encode16(Util::Encode::GetStringHash(key.IsEmpty() ? file : key));
  return Host::Current().UserFolder(L"thumbnails") / name.View();
}

// Empty when the group has no such file.
fs::path OnServer(const Bag& request) {
  const SharedFile* file =
      The<GroupSpace>().Find(request.GetDWord("dwGroupId"), request.GetString("remotePath"));
  return file ? The<FileStore>().PathOf(file->hashes.sha1) : fs::path();
}

bool MakeThumbnail(const fs::path& source, const fs::path& thumbnail) {
  std::ifstream file(source, std::ios::binary);
  if (!file || Fails("thumbnail.make")) return false;
  std::string head(Thumbnails::kSize, '\0');
  head.resize(static_cast<size_t>(file.read(head.data(), std::ssize(head)).gcount()));
  return SaveWholeFile(thumbnail, head);
}

}  // namespace

STDMETHODIMP Thumbnails::GetThumbnail(ThumbnailKind kind, LPCWSTR file, LPCWSTR key,
                                      IZQData* request, IFileThumbnailSink* sink,
                                      ThumbnailState* state, BSTR* path, DWORD) {
  if (kind != ThumbnailKind::GroupFile || Fails("thumbnail.get")) return E_FAIL;
  const fs::path thumbnail = PlaceOf(key, file);
  if (FS::IsFileExist(thumbnail.c_str())) {
    Give(path, CZQStringW(thumbnail.native()));
    return Give(state, ThumbnailState::Ready);
  }

  const bool local = FS::IsFileExist(file);
  const fs::path source = local ? PlainPath(file) : OnServer(request);
  const auto finish = local ? &IFileThumbnailSink::OnGenThumbnailFinish
                            : &IFileThumbnailSink::OnTransThumbnailFinish;
  The<Loop>().Post([=, sink = CComPtr(sink), key = CZQStringW(key)] {
    const bool made = MakeThumbnail(source, thumbnail);
    if (!sink) return;
    (sink.Get()->*finish)(made ? 0 : ERROR_FILE_NOT_FOUND, key, made ? thumbnail.c_str() : L"", 0);
  });
  return Give(state, ThumbnailState::Pending);
}

}  // namespace devhost
