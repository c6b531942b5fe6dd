#include "groupfile/controls/picture/picture_download_ctrl.h"

#include "frame/hostsdk/log.h"
#include "frame/hostsdk/paths.h"
#include "groupfile/controls/file_display.h"
#include "groupfile/controls/shared/drag_out.h"
#include "host/chat.h"
#include "host/group_share.h"
#include "host/picture_viewer.h"

namespace {

constexpr wchar_t kCacheFolder[] = L"UserDataImage:Group";
constexpr wchar_t kThumbnailFolder[] = L"UserDataImage:Group\\thumbnail";

bool EnsureFolder(LPCWSTR folder) {
  return FS::IsDirectoryExist(folder) || FS::CreateDirectoryW(folder);
}

Bag FirstFileOf(const Bag& message) {
  for (const Bag& content : message.GetArray("msg_content_info").Bags()) {
    if (Bag file = content.GetBag("msg_file")) return file;
  }
  return {};
}

CZQStringW CachePathOf(const CZQStringW& folderName, const CZQStringW& fileName) {
  return CZQStringW::Format(L"%s\\%sOriginal\\%s", kThumbnailFolder, folderName, fileName);
}

// The file path is the sender's. One that could lead out of the cache, or that would make a path
// that not every program could open, does not name the folder.
CZQStringW CachePathOf(const CZQStringW& filePath, const CZQStringW& remotePath,
                       const CZQStringW& fileName) {
  using namespace std::literals;
  const bool unsafe = filePath.Find(L"..") >= 0 ||
                      filePath.View().find_first_of(L"\\:\0"sv) != std::wstring_view::npos;
  const CZQStringW named = CachePathOf(filePath, fileName);
  return unsafe || !FitsPathLimit(named) ? CachePathOf(CacheKeyOf(remotePath), fileName) : named;
}

}  // namespace

STDMETHODIMP CGroupPictureDownloadTaskCtrl::Create(IYKElement* pParent, IZQData* pParam) {
  if (!pParam) {
    LogError(L"%s | NULL = pParam", L"%s", L"CGroupPictureDownloadTaskCtrl::Create");
    return E_FAIL;
  }
  if (const HRESULT hr = CreateInner(pParent, pParam); FAILED(hr)) return hr;
  return NoThrow([&] { CreateUI(); });
}

STDMETHODIMP CGroupPictureDownloadTaskCtrl::OnMessage(IYKElement* element, YKMessage* message,
                                                      LPARAM a, LPARAM b, LPARAM c) {
  if (!message || message->id != YKMessageId::DragBegin) {
    return TaskCtrlBase::OnMessage(element, message, a, b, c);
  }
  return NoThrow(
      [&] { return SupplyFileDrag(*this, m_spCard, *static_cast<YKDragBeginMessage*>(message)); });
}

STDMETHODIMP CGroupPictureDownloadTaskCtrl::FireTaskCtrlEvent(IZQData* pParam,
                                                              GroupShareEventType dwEventType) {
  if (!pParam) return E_FAIL;
  if (dwEventType == GroupShareEventType::TaskAbort) m_bOpenWhenDownloaded = false;
  if (dwEventType != GroupShareEventType::TaskComplete) return S_OK;
  return NoThrow([&] { OnTaskComplete(pParam); });
}

STDMETHODIMP CGroupPictureDownloadTaskCtrl::SetMsgData(IZQData* pMsgData, IUnknown*) {
  if (!pMsgData) return E_FAIL;
  if (!m_pMsgData) m_pMsgData = Bag::Create();
  if (!m_pMsgData) return S_OK;
  pMsgData->CopyTo(m_pMsgData);
  return NoThrow([&] { ParseMsgData(); });
}

STDMETHODIMP CGroupPictureDownloadTaskCtrl::UpdateTaskId(DWORD dwGroupId, DWORD dwTaskId) {
  m_dwGroupId = dwGroupId;
  m_dwTaskId = dwTaskId;
  return S_OK;
}

STDMETHODIMP CGroupPictureDownloadTaskCtrl::GetCtrlInfo(IZQData** ppData) {
  if (ppData) *ppData = nullptr;
  return S_OK;
}

void CGroupPictureDownloadTaskCtrl::ParseMsgData() {
  m_dwGroupId = m_pMsgData.GetDWord("dwGroupId");
  // The card is a picture's because of the file's suffix, so the file it gives out ends in that.
  m_strFileName = MakeSafeFileName(m_pMsgData.GetUtf8("bytes_title"));
  if (const auto suffix = PictureSuffixOf(m_pMsgData)) {
    m_strFileName = EndingIn(m_strFileName, *suffix);
  }
  const Bag file = FirstFileOf(m_pMsgData);
  if (!file) return;

  if (const uint64_t size = file.GetUInt64("uint64_file_size"); size != 0) m_u64FileSize = size;
  const CZQStringW filePath = file.GetUtf8("bytes_file_path");
  m_strFileRemotePath = MakeRemotePath(file.GetEnum("uint32_bus_id", BusId::Upgraded), filePath);
  if (!EnsureFolder(kCacheFolder) || !EnsureFolder(kThumbnailFolder)) return;

  m_strFileLocalPath = CachePathOf(filePath, m_strFileRemotePath, m_strFileName);
  if (!m_spThumbnail) m_spThumbnail = NewElement<IYKImage>();
  m_thumbnailRequest.Start(*this, m_strFileLocalPath, m_spThumbnail);
}

// A download can be refused without any event, so only one that has a task blocks the card.
void CGroupPictureDownloadTaskCtrl::OnPictureClick() {
  if (m_bOpenWhenDownloaded && m_dwTaskId != 0) return;
  m_bOpenWhenDownloaded = !LocalFileExists();
  if (m_bOpenWhenDownloaded) {
    StartDownload();
  } else {
    OpenPicture();
  }
}

void CGroupPictureDownloadTaskCtrl::StartDownload() {
  m_dwTaskId = 0;
  if (!m_strFileLocalPath.IsEmpty()) EnsureFolder(Util::FS::GetParentFolder(m_strFileLocalPath));
  AnnounceDownload();
  Util::GroupShare::NewDownloadFile(m_dwGroupId, m_strFileRemotePath, m_strFileName, m_u64FileSize,
                                    TRUE, FALSE,
                                    Bag::Create().Set("strPicLocalFileName", m_strFileLocalPath));
}

void CGroupPictureDownloadTaskCtrl::OnTaskComplete(const Bag& event) {
  m_dwTaskId = 0;
  if (!m_bOpenWhenDownloaded || event.GetString("fileName") != m_strFileName) return;
  m_bOpenWhenDownloaded = false;
  if (LocalFileExists()) OpenPicture();
}

void CGroupPictureDownloadTaskCtrl::OpenPicture() const {
  if (const auto viewer = GetHostService<IPictureViewer>()) {
    viewer->OpenLocalPicture(m_strFileLocalPath, 0);
  }
}

void CGroupPictureDownloadTaskCtrl::OnDownloadFromClick() const {
  Util::ChatSession::OpenChatSession(m_dwGroupId, ChatType::Group, nullptr);
  ShowGroupFiles();
}
