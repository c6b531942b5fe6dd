// From a request for an upload, past the local checks and the group's privilege, to its handler.
#include "frame/extension/stashbay_ext.h"
#include "frame/extension/upload_privilege.h"
#include "frame/hostsdk/groupshare/group_share_helpers.h"
#include "frame/hostsdk/groupshare/transfer_errors.h"
#include "frame/hostsdk/reports.h"
#include "host/file_system.h"
#include "host/groups.h"

namespace {

using UploadFileInfo = CStashbayExt::UploadFileInfo;

constexpr DWORD kSkipPrivilegeQueryBit = 116;
constexpr DWORD kUploadRefusedReport = 0x800486B;

// The values go to the host as dwRet, so they must not be renumbered.
enum class AbortReason : DWORD { Forbidden = 0, Failed = 1 };

void AbortUpload(DWORD uin, AbortReason reason) {
  Util::GroupShare::OnAbortUploadGroupFile(uin, Bag::Create().Set("dwRet", reason));
}

UploadFileInfo ReadOptions(DWORD uin, UploadRequestKind kind, const Bag& options) {
  return {.groupUin = uin,
          .kind = kind,
          .entry = UploadEntry{options.GetByte("byteOperatorEntry")},
          .fileType = options.GetDWord("fileType"),
          .folderName = options.GetString("folderName", L"/"),
          .remindType = options.GetDWord("nRemindType")};
}

bool NeedsDialog(const UploadFileInfo& request) {
  return request.kind == UploadRequestKind::PickForHost ||
         request.kind == UploadRequestKind::PickAndUpload;
}

bool MayUploadUnasked(IZQGroup& group) {
  // Both start as FALSE, so a call that does not fill them in leaves the user an ordinary member,
  // for whom the privilege is asked.
  BOOL isAdministrator = FALSE;
  BOOL isOwner = FALSE;
  group.GetSelfRank(&isAdministrator, &isOwner);
  return isAdministrator || isOwner ||
         Util::Misc::IsRichServerControlBitOn(kSkipPrivilegeQueryBit, FALSE);
}

WORD ReportClassOf(UploadEntry entry) {
  constexpr UploadEntry kClasses[] = {UploadEntry::Direct, UploadEntry::Toolbar,
                                      UploadEntry::FilesTab};
  // The class is the position in the list: Direct gives 0, Toolbar 1 and FilesTab 2. Any other
  // entry is not found and gives 3, so adding to the list shifts that last number.
  return static_cast<WORD>(std::ranges::find(kClasses, entry) - kClasses);
}

// The key of the text that says why the file cannot be shared; null when it can.
LPCWSTR FindFaultOfFile(const CZQStringW& path) {
  if (FS::IsDirectoryExist(path)) return L"NewShare_Error036";
  const std::optional<uint64_t> size = ReadableSize(path);
  if (!size) return L"NewShare_Error038";
  // A file of 4294967295 bytes passes and one byte more is refused, so the size of an accepted
  // file fits in 32 bits.
  if (*size > UINT32_MAX) return L"NewShare_Error033";
  return *size == 0 ? L"NewShare_Error034" : nullptr;
}

}  // namespace

void CStashbayExt::ServeUploads() {
  using Ext = IGroupShareExt;
  SinkPtr<CGroupShareExt>& sink = m_groupShareSink;
  sink.Bind<&Ext::GetUploadFiles>(this, &CStashbayExt::GetUploadFiles);
  sink.Bind<&Ext::UploadFiles>(this, &CStashbayExt::UploadFiles);
  sink.Bind<&Ext::UploadFilesEx>(this, &CStashbayExt::UploadFilesEx);
  sink.Bind<&Ext::GroupDirectUploadFile>(this, &CStashbayExt::GroupDirectUploadFile);
  sink.Bind<&Ext::IsFetchingUploadPrivilege>(this, &CStashbayExt::IsFetchingUploadPrivilege);
  // This one is not for the host: it is the callback handed over with each privilege query.
  m_privilegeSink.Bind<&IZQCallback::OnCallback>(this, &CStashbayExt::OnCallback);
}

CComPtr<IZQGroup> CStashbayExt::GetGroupObject(DWORD uin) {
  CComPtr<IZQGroup> group;
  if (const auto service = GetHostService<IGroupShareService>())
    service->GetGroup(uin, group.Put());
  return group;
}

void CStashbayExt::GetUploadFiles(DWORD uin) {
  RequestUpload({uin, UploadRequestKind::PickForHost});
}

void CStashbayExt::UploadFiles(DWORD uin, const Bag& options) {
  RequestUpload(ReadOptions(uin, UploadRequestKind::PickAndUpload, options));
}

HRESULT CStashbayExt::UploadFilesEx(DWORD uin, const Bag& options) {
  if (!options) return E_FAIL;
  UploadFileInfo request = ReadOptions(uin, UploadRequestKind::Listed, options);
  request.remoteFolder = options.GetString("strFolderFileRemote");
  request.extraData = options.GetBag("dExtData");
  // Each file is checked by itself, so a bad one is reported and left out while the others go on.
  for (const CZQStringW& path : options.GetArray("uploadFiles").Strings()) {
    if (CheckLocalFileForUpload(uin, path)) request.files.push_back(path);
  }
  RequestUpload(request);
  return S_OK;
}

HRESULT CStashbayExt::GroupDirectUploadFile(DWORD uin, const Bag& request) {
  const Array paths = request.GetArray("arrFilePath");
  if (uin == 0 || paths.Count() == 0) return E_FAIL;
  const bool forwarded = request.GetBool("bForwardUpload");
  return RequestDirectUpload(uin, paths.Strings(),
                             forwarded ? UploadEntry::Forward : UploadEntry::Direct);
}

HRESULT CStashbayExt::IsFetchingUploadPrivilege(DWORD groupCode, BOOL* fetching) {
  if (!fetching) return E_POINTER;
  *fetching = IsFetchingGroupFileUploadPrivilege(groupCode);
  return S_OK;
}

// Tells the user why when it refuses.
bool CStashbayExt::CheckLocalFileForUpload(DWORD uin, const CZQStringW& path) {
  // An empty path is the exception: it is refused without a message.
  if (path.IsEmpty()) return false;
  BOOL uploading = FALSE;
  CheckFileUploading(uin, path, &uploading);
  // A file already being uploaded is reported as such before the disk is looked at, so that reason
  // wins over the others.
  const LPCWSTR fault = uploading ? L"NewShare_Error035" : FindFaultOfFile(path);
  if (fault) FireTaskEventError(uin, LoadText(fault));
  return !fault;
}

// A forwarded file has its own message, so it asks for no feed.
HRESULT CStashbayExt::RequestDirectUpload(DWORD uin, std::vector<CZQStringW> paths,
                                          UploadEntry entry) {
  const UploadFileInfo request = {.groupUin = uin,
                                  .kind = UploadRequestKind::Direct,
                                  .entry = entry,
                                  .files = std::move(paths),
                                  .remindType = entry == UploadEntry::Forward};
  // S_OK means that the request was started or parked. A refusal by the group comes later, as an
  // abort event.
  if (RequestUpload(request)) return S_OK;
  AbortUpload(uin, AbortReason::Failed);
  return E_FAIL;
}

// False when the host does not know the group.
bool CStashbayExt::RequestUpload(const UploadFileInfo& request) {
  const auto group = GetGroupObject(request.groupUin);
  if (!group) return false;
  // Administrators and owners go straight on, as does everybody while the server's control bit is
  // on.
  MayUploadUnasked(*group) ? StartUpload(request) : AwaitPrivilege(request);
  return true;
}

void CStashbayExt::AwaitPrivilege(const UploadFileInfo& request) {
  const DWORD code = Util::Group::GetCodeByUin(request.groupUin);
  const bool pending = IsFetchingGroupFileUploadPrivilege(code);
  // An impatient second click must not bring a second dialog. Files wait their turn.
  if (pending && NeedsDialog(request)) return;
  // Parked before the fetch, because a kept answer makes OnCallback run inside that call, and it
  // looks for the request in this map.
  m_parkedUploads[request.groupUin].push_back(request);
  // A query in flight may be an earlier instance's, which never hears its end: this one waits too.
  if (!FetchGroupFileUploadPrivilege(code, m_privilegeSink)) AbortUnansweredUploads();
}

// The host shall hear of each parked upload: these can no longer get their answer.
void CStashbayExt::AbortParkedUploads() {
  for (const auto& [uin, requests] : std::exchange(m_parkedUploads, {})) {
    // The event names only the group, so it is sent once for each request: three parked requests
    // make three events.
    for (size_t i = 0; i < requests.size(); ++i) AbortUpload(uin, AbortReason::Failed);
  }
}

HRESULT CStashbayExt::OnCallback(UINT_PTR, const Bag& answer) {
  const auto code = static_cast<DWORD>(answer.GetUInt64("un64GroupCode"));
  const DWORD uin = Util::Group::GetUinByCode(code);
  // An empty answer does not say which query failed. Its query has already left the pending list,
  // so the scan finds the parked groups that have no query in flight.
  if (!answer || !m_parkedUploads.contains(uin)) {
    AbortUnansweredUploads();
    return E_FAIL;
  }
  // The check above guarantees that the node exists. The requests are moved out before any is
  // started, so they are not handled twice if the host calls back in.
  const std::vector<UploadFileInfo> requests = std::move(m_parkedUploads.extract(uin).mapped());
  // An answer without the field counts as permission.
  if (answer.GetBool("bHavePrivilege", true)) {
    for (const UploadFileInfo& request : requests) StartUpload(request);
  } else {
    RefuseUploads(uin, code, requests);
  }
  return S_OK;
}

// Ends the parked requests for which no answer can come any more.
void CStashbayExt::AbortUnansweredUploads() {
  std::vector<DWORD> aborted;
  // The map is only pruned here and the host is told afterwards, because a call back from the host
  // could change the map during the walk. A group with two requests is noted twice.
  std::erase_if(m_parkedUploads, [&aborted](const auto& parked) {
    const auto& [uin, requests] = parked;
    if (IsFetchingGroupFileUploadPrivilege(Util::Group::GetCodeByUin(uin))) return false;
    aborted.insert(aborted.end(), requests.size(), uin);
    return true;
  });
  for (const DWORD uin : aborted) AbortUpload(uin, AbortReason::Failed);
}

void CStashbayExt::RefuseUploads(DWORD uin, DWORD groupCode,
                                 const std::vector<UploadFileInfo>& requests) {
  // One box speaks for all the waiting requests, but each is then reported and aborted by itself.
  ShowChatMessageBox(uin, LoadText(L"CanUpLoadFileToGroup"), LoadText(L"IDS_MESSAGE_BOX_TITLE"),
                     MB_OK);
  for (const UploadFileInfo& request : requests) {
    ReportToDataReportService(kUploadRefusedReport, std::to_wstring(groupCode),
                              {ReportClassOf(request.entry)});
    AbortUpload(uin, AbortReason::Forbidden);
  }
}

void CStashbayExt::StartUpload(const UploadFileInfo& request) {
  if (NeedsDialog(request)) {
    // Posted, so that the host's call or the privilege callback which led here returns without
    // waiting for the dialog.
    m_tasks.Post(&CStashbayExt::ShowUploadFileDialog, request);
  } else if (!request.files.empty()) {
    UploadFilesToGroup(request);
  }
}

// The chat may close while the dialog is open, so the handler is looked up only afterwards.
void CStashbayExt::ShowUploadFileDialog(UploadFileInfo request) {
  CZQFileDialog dialog = {
      .flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ALLOWMULTISELECT |
               OFN_NOCHANGEDIR,
      .filter = L"All Files (*.*)|*.*||",
      .owner = Util::ChatSession::GetChatSessionMainHWnd(request.groupUin, ChatType::Group)};
  if (dialog.DoModal() != IDOK) return;

  request.files = dialog.paths;
  // The host gets the chosen paths in an event, and nothing is uploaded here. If it wants them
  // sent, it has to make a request of its own.
  if (request.kind == UploadRequestKind::PickForHost) {
    Util::GroupShare::NotifyTaskEvent(request.groupUin, GroupShareEventType::FilesPicked,
                                      Bag::Create().Set("uploadFiles", Array::Of(request.files)));
  } else {
    UploadFilesToGroup(request);
  }
}

void CStashbayExt::UploadFilesToGroup(const UploadFileInfo& request) {
  if (request.kind == UploadRequestKind::Direct) Report(L"0x8003a5e");
  // Without a handler nothing is uploaded.
  if (const auto handler = GetHandler(request.groupUin)) {
    handler->UploadFiles(request.files, request.remoteFolder, request.folderName, request.fileType,
                         static_cast<DWORD>(request.entry), request.remindType, request.extraData);
  }
}
