#include "devhost/services/pictures/rich_pictures.h"

#include "devhost/core.h"

namespace devhost {
namespace {

constexpr auto kKind = RichPictureKind::GroupFile;

struct TransferListener : Listener<IPicFileTransferExt> {
  STDMETHODIMP OnProgress(DWORD group, DWORD job, DWORD size, DWORD done, DWORD,
                          DWORD speed) override {
    return Tell(group, job, &RichPicture::progress, {size, done, speed});
  }
  STDMETHODIMP OnComplete(DWORD group, DWORD job, int code, IZQData* result) override {
    return Tell(group, job, &RichPicture::outcomes, {code, result});
  }
  STDMETHODIMP OnGetGroupFileThumbnail(DWORD group, DWORD job, int code, LPCWSTR path,
                                       UINT_PTR) override {
    return Tell(group, job, &RichPicture::thumbnails, {code, path});
  }

  template <class News>
  static HRESULT Tell(DWORD group, DWORD job, std::vector<News> RichPicture::*list, News news) {
    RichPicture* picture = The<RichPictures>().Find(group, job);
    if (picture) (picture->*list).push_back(std::move(news));
    return picture ? S_OK : S_FALSE;
  }
};

}  // namespace

void RichPicture::Send(PictureAction action, IZQData* data) const {
  The<Core>().Notify(&IZQRichPicFileEventNotifyExt::OnCmd, kKind, DWORD{jobId}, action, data);
}

Bag RichPicture::Ask(PictureAction question) const {
  Bag answer = Bag::Create();
  Send(question, answer);
  return answer;
}

RichPictures::RichPictures() { The<Core>().AddListener<TransferListener>(); }

RichPicture& RichPictures::Add(const Bag& creation) {
  const DWORD jobId = creation.GetDWord("dwTime") + creation.GetDWord("dwRandom");
  RichPicture& picture = m_pictures[jobId] = {creation.GetDWord("dwGroupId"), jobId};
  The<Core>().Notify(&IZQRichPicFileEventNotifyExt::OnOleObjCreate, kKind, jobId, 0, 0,
                     creation.Set("jobId", jobId));
  return picture;
}

void RichPictures::Remove(const RichPicture& picture) {
  const DWORD jobId = picture.jobId;
  m_pictures.erase(jobId);
  The<Core>().Notify(&IZQRichPicFileEventNotifyExt::OnOleObjDelete, kKind, jobId);
}

RichPicture* RichPictures::Find(DWORD groupUin, DWORD jobId) {
  const auto found = m_pictures.find(jobId);
  return found != m_pictures.end() && found->second.groupUin == groupUin ? &found->second : nullptr;
}

void RichPictures::Stop() {
  while (!m_pictures.empty()) Remove(m_pictures.begin()->second);
}

}  // namespace devhost
