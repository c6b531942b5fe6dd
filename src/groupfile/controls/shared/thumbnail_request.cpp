/*
 * Gets a thumbnail from the host's service into an image element by one of two ways. If
 * GetThumbnail reports Ready, the path it returned is shown at once; otherwise the image waits for
 * one of the sink's two finish events, which share a handler. Both ways end in Show, which uses
 * the image kept by Start.
 */
#include "groupfile/controls/shared/thumbnail_request.h"

CZQStringW CacheKeyOf(const CZQStringW& remotePath) {
  if (remotePath.IsEmpty()) return {};
  return Util::Encode::Encode16(Util::Encode::GetStringHash(remotePath));
}

ThumbnailRequest::ThumbnailRequest() {
  constexpr auto kHandler = &ThumbnailRequest::OnThumbnailFinish;
  m_sink.Bind<&IFileThumbnailSink::OnGenThumbnailFinish>(this, kHandler);
  m_sink.Bind<&IFileThumbnailSink::OnTransThumbnailFinish>(this, kHandler);
}

void ThumbnailRequest::Start(const GroupFileInfo& file, const CZQStringW& source, IYKImage* image) {
  const auto service = GetHostService<IGroupThumbnailService>();
  if (!service) return;
  // Kept before the service is called, because Show does nothing without an image and a finish
  // event would then be lost.
  m_image = image;
  const Bag request = Bag::Create()
                          .Set("dwGroupId", file.m_dwGroupId)
                          .Set("remotePath", file.m_strFileRemotePath)
                          .Set("fileName", file.SafeFileName())
                          .Set("fileSize", file.m_u64FileSize);
  auto state = ThumbnailState::None;
  CZQBSTR path;
  service->GetThumbnail(ThumbnailKind::GroupFile, source, CacheKeyOf(file.m_strFileRemotePath),
                        request, m_sink, &state, path.Put(), 0);
  if (state == ThumbnailState::Ready) Show(path);
}

void ThumbnailRequest::OnThumbnailFinish(int error, LPCWSTR, const CZQStringW& path) {
  if (error == 0) Show(path);
}

void ThumbnailRequest::Show(const CZQStringW& path) {
  // An empty path leaves the element's present picture in place.
  if (m_image && !path.IsEmpty()) m_image->SetImagePath(path);
}
