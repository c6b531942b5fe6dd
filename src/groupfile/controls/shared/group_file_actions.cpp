#include "groupfile/controls/shared/group_file_actions.h"

#include "frame/hostsdk/fan_out.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/ole/file_drop.h"
#include "frame/hostsdk/reports.h"
#include "groupfile/controls/shared/task_states.h"
#include "host/cloud_drive.h"
#include "host/dialogs.h"
#include "host/file_system.h"
#include "host/group_share.h"
#include "host/groups.h"

namespace {

constexpr DWORD kCopyReport = 0x8009138;
constexpr DWORD kSaveToCirrumReport = 0x8009DBB;

// What the host's collection calls a file of a group.
constexpr int kCollectionGroupChat = 2;
constexpr DWORD kCollectionGroupSource = 1;

bool PutOnClipboard(UINT format, UniqueGlobal block) {
  if (!block || !OpenClipboard(nullptr)) return false;
  const bool taken = EmptyClipboard() && SetClipboardData(format, block.get());
  if (taken) static_cast<void>(block.release());
  CloseClipboard();
  return taken;
}

}  // namespace

void ReportDownload(const GroupFileInfo& file) {
  Report(L"0X8006F3C");
  file.ReportAction(FileReport::kDownload);
}

void ReportOpen(const GroupFileInfo& file) {
  Report(L"0X8006F3D");
  file.ReportAction(FileReport::kOpen);
}

void ReportOpenFolder(const GroupFileInfo& file) {
  Report(L"0X8006F3E");
  file.ReportAction(FileReport::kOpenFolder);
}

RevokeSubject RevokeSubjectOf(const GroupFileInfo& file, const Bag& dataMsg) {
  return {.groupUin = file.m_dwGroupId,
          .senderUin = file.m_dwSenderUin,
          .selfSent = file.m_bSelfSent,
          .busId = file.m_dwBizId,
          .fileId = file.m_strFileId,
          .folder = file.m_strFolder,
          .fileName = file.m_strFileName,
          .remotePath = file.m_strFileRemotePath,
          .dataMsg = dataMsg};
}

void ShowFileNotice(IYKFrame* owner, LPCWSTR textKey) {
  Util::Misc::MessageBoxW(owner, LoadText(textKey), LoadText(L"IDS_MESSAGE_BOX_TITLE"),
                          MB_ICONINFORMATION);
}

GroupFileActions::GroupFileActions(IGroupFileTaskCtrl* ctrl, const GroupFileInfo& file)
    : m_ctrl(ctrl), m_file(file) {
  m_collectionSink.Bind<&IZQCallback::OnCallback>(this, &GroupFileActions::OnCollectionCallback);
  m_cloudSink.Bind<&INubiletTransferFileEvent::OnEvent>(this,
                                                        &GroupFileActions::OnTransferFileEvent);
  m_cloudSink.Register();
}

void GroupFileActions::Download(SavePlace place) const {
  Util::GroupShare::DownloadFile(m_file.m_dwGroupId, m_file.m_strFileRemotePath,
                                 m_file.m_strFileName, m_file.m_u64FileSize,
                                 place == SavePlace::Default);
}

void GroupFileActions::OpenLocalFile() const {
  const CZQStringW path = m_file.PureLocalPath();
  const auto service = GetHostService<IFileOpenService>();
  BOOL handled = FALSE;
  if (!service || FAILED(service->OpenLocalFile(path, &handled, 0)) || !handled) {
    Util::Misc::File::OpenFileInIM(path);
  }
}

bool GroupFileActions::ShowFileMissingBox(IYKFrame* owner) const {
  if (IsUploadFailedState(m_file.m_nTaskState)) {
    ShowFileNotice(owner, L"GroupFileShareDown_FileIsNotExist");
    return false;
  }
  const Bag buttons = Bag::Create()
                          .Set("buttonText_1", LoadText(L"GroupFileShareDown_ReDownload"))
                          .Set("buttonText_2", LoadText(L"IDS_GroupFileTransfer_Unrereceive"));
  const CZQStringW text = m_file.LocalFileExists()
                              ? LoadText(L"IDS_GroupFileTransfer_FILE_BE_MODIFYED")
                              : LoadText(L"IDS_GroupFileTransfer_OpenFile_FileNotExist");
  return Util::Misc::MessageBoxExW(owner, text, LoadText(L"IDS_MESSAGE_BOX_TITLE"),
                                   MB_ICONINFORMATION | kCustomButtons,
                                   buttons) == kFirstCustomButton;
}

Bag GroupFileActions::DescribeFile() const {
  const CZQStringW localPath = m_file.PureLocalPath();
  const CZQStringW pathOrName = localPath.IsEmpty() ? m_file.SafeFileName() : localPath;
  return Bag::Create()
      .Set("bFolder", false)
      .Set("nFileType", kGroupFileType)
      .Set("dwFileFromUin", m_file.m_dwSenderUin)
      .Set("u64FileSize", m_file.m_u64FileSize)
      .Set("strFinalFileName", pathOrName)
      .Set("strFileLocalPath", pathOrName)
      .Set("dwSourceGroupID", m_file.GroupCode())
      .Set("bFileIsSend", m_file.m_bSelfSent)
      .Set("strGroupFilePath", m_file.m_strFileRemotePath)
      .Set("u64LastModifyTime", static_cast<uint64_t>(m_file.m_n64LocalFileTime))
      .Set("bLoadTerminalList", true)
      .Set("bLoadCollection", true);
}

void GroupFileActions::Forward(const Bag& description) {
  Report(L"0X80054B9");
  if (!description) return;
  FanOut(L"ShowFileForwardWin(pDataForward)", &IFileForwardExt::ShowFileForwardWin, description);
}

void GroupFileActions::SendToDevice(const Bag& description) {
  const auto service = GetHostService<IPairlaneService>();
  if (service && description) service->SendFile(description);
}

bool GroupFileActions::CopyToClipboard() const {
  const CZQStringW path = m_file.PureLocalPath();
  if (path.IsEmpty() || !PutOnClipboard(CF_HDROP, BuildHDropFromPathArray({path}))) return false;
  m_file.ReportFileAction(kCopyReport);
  return true;
}

void GroupFileActions::AddToCollection() const {
  const DWORD groupCode = Util::Group::GetGroupCodeByUin(m_file.m_dwGroupId);
  const Bag content = Bag::Create()
                          .Set("dwFromUin", groupCode)
                          .Set("strFileName", m_file.m_strFileName)
                          .Set("size", m_file.m_u64FileSize)
                          .Set("bsFid  ", m_file.m_strFileId)
                          .Set("bid", m_file.m_dwBizId)
                          .Set("fileSrcType", kCollectionGroupSource)
                          .Set("strLocalFilePath", m_file.PureLocalPath());
  const Bag item = Bag::Create()
                       .Set("dwAuthorUin", m_file.m_dwSenderUin)
                       .Set("dwChatFrameId", groupCode)
                       .Set("dwGroupId", groupCode)
                       .Set("nChatType", kCollectionGroupChat)
                       .Set("Content", content);
  const auto service = GetHostService<ICollectionService>();
  if (service && item && content) service->AddItem(CollectionKind::File, item, m_collectionSink);
}

// The service shows its result over the middle of the chat.
HRESULT GroupFileActions::OnCollectionCallback(UINT_PTR code, IZQData* data) const {
  CComPtr<IYKFrame> frame = m_file.GetChatViewFrame();
  if (!frame) m_ctrl->GetFrame(frame.Put());
  RECT rect = {};
  if (frame) frame->GetScreenRect(&rect);

  const auto service = GetHostService<ICollectionService>();
  if (!service) return E_FAIL;
  service->ShowResult(code, data, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  return S_OK;
}

bool GroupFileActions::SaveToCirrum() const {
  Util::DataReport2::DataReport(kSaveToCirrumReport, m_file.GroupCode(), 0);
  if (!m_file.m_strFileId.IsEmpty() && !m_file.m_strFileRemotePath.IsEmpty() &&
      !IsUploadFailedState(m_file.m_nTaskState)) {
    CopyOnServer();
    return true;
  }
  if (!m_file.LocalFileExists()) return false;
  FanOut(L"UploadGroupFile(CZQBSTR(strPureFilePath), 0, 0)", &INubiletExt::UploadGroupFile,
         CZQBSTR(m_file.PureLocalPath()).Get(), nullptr, 0);
  return true;
}

void GroupFileActions::CopyOnServer() const {
  const auto service = GetHostService<ICirrumTransferService>();
  if (!service) return;
  const Bag context = Bag::Create()
                          .Set("dwSaveToNubiletEnterType", DWORD{1})
                          .Set("dwComeFrom", DWORD{1})
                          .Set("dwGroupId", m_file.m_dwGroupId)
                          .Set("strRemotePath", m_file.m_strFileRemotePath);
  const DWORD busId =
      IsKnownBus(m_file.m_dwBizId) ? m_file.m_dwBizId : static_cast<DWORD>(BusId::Standard);
  service->SaveGroupFile(Util::Group::GetGroupCodeByUin(m_file.m_dwGroupId), 0, busId,
                         m_file.m_strFileId, m_file.m_u64FileSize,
                         Util::FS::GetFileName(m_file.m_strFileName), context);
}

// Every control of the file hears the answer. The first marks it, and the others leave it.
HRESULT GroupFileActions::OnTransferFileEvent(const Bag& event) const {
  if (!event) return E_FAIL;
  if (event.GetDWord("uint32_sub_cmd") != kSaveGroupFileSubCmd ||
      event.GetBool("ExploreFile_HANDLE") || event.GetDWord("dwGroupId") != m_file.m_dwGroupId ||
      event.GetString("strRemotePath") != m_file.m_strFileRemotePath) {
    return S_OK;
  }
  event.Set("ExploreFile_HANDLE", true);
  if (const int code = event.GetInt("uint32_return_code"); code != 0) {
    ShowSaveFailure(code);
  } else {
    FanOut(L"ExploreGroupFile(bstrFileID, pParam, 0)", &INubiletExt::ExploreGroupFile,
           event.GetString("str_file_id"), event, 0);
  }
  return S_OK;
}

void GroupFileActions::ShowSaveFailure(int code) const {
  LogInfo(L"GroupShare", L"discussfile save to nubilet result:%d， file[%s]", code,
          m_file.m_strFileName);
  const auto service = GetHostService<ICirrumTransferService>();
  if (!service) return;
  const Bag notice = Bag::Create();
  service->FillFailureNotice(code, m_file.m_strFileName, m_file.m_u64FileSize, notice);
  service->ShowFailureNotice(m_file.m_dwGroupId, ChatType::Group, notice);
}
