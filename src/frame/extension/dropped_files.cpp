// Files that the user drops or pastes into a group's window.
#include "frame/extension/stashbay_ext.h"
#include "frame/hostsdk/groupshare/transfer_errors.h"
#include "frame/hostsdk/reports.h"
#include "host/file_system.h"
#include "host/groups.h"

namespace {

// A box with this many files still takes one more.
constexpr DWORD kInputFileLimit = 10;

bool IsInputBoxFull(tagTypeUin chat) {
  const Bag result = Bag::Create();
  Util::ChatRichEdit::GetEditFileCount(chat, result);
  return result.GetDWord("dwFileCount") > kInputFileLimit;
}

void AddFileToInputBox(tagTypeUin chat, const CZQStringW& path) {
  tagZQFileStatus status = {};
  FS::GetStatus(path, status);
  const Bag file = Bag::Create()
                       .Set("bEdit", true)
                       .Set("strAbsoluteFilePath", path)
                       .Set("strTips", Util::FS::GetFileName(path))
                       .Set("bCanOpen", true)
                       .Set("bReportData", true)
                       .Set("n64FileSize", static_cast<int64_t>(status.size));
  Util::ChatRichEdit::CheckFileExist(chat, file);
  if (file.GetBool("bExist")) {
    FireTaskEventError(chat.uin, LoadText(L"NewShare_Error046"));
  } else {
    Util::ChatRichEdit::AddFileInEditRECtrl(chat, path, file);
  }
}

// For this event the host wants the group's code in the uin's place, and plain texts in the list.
void HandDroppedFilesToFilesTab(DWORD uin, const std::vector<CZQStringW>& paths) {
  tagFileTask task;
  if (!paths.empty()) task.m_pFolderFileList = Array::Of(paths);
  task.m_dwGroupUin = Util::Group::GetGroupCodeByUin(uin);
  task.m_dwSelfUin = Util::Contact::GetSelfUin();
  Util::GroupShare::NotifyTaskEvent(uin, GroupShareEventType::FilesDropped, task);
}

}  // namespace

void CStashbayExt::OnFilesDropped(DWORD uin, ChatEvent event, const Bag& data) {
  const CZQStringW title = LoadText(L"IDS_MESSAGE_BOX_TITLE");
  if (Util::Group::IsAnonymousGroup(uin)) {
    m_tasks.Post(&CStashbayExt::ShowChatMessageBox, uin,
                 LoadText(L"AnonymousChat_Cannot_DragFile_MsgBox_Tips"), title, MB_ICONINFORMATION);
    return;
  }
  if (IsDropBlockedByGroup(uin)) return;
  if (!IsSelfOnline()) {
    ShowChatMessageBox(uin, LoadText(L"NewShare_Network_Error"), title, MB_ICONINFORMATION);
    return;
  }
  Report(event == ChatEvent::FilesDropped || data.GetBool("bDrop") ? L"0x8003a5d" : L"0x8003a5c");

  std::vector<CZQStringW> paths = data.GetArray("arFiles").Strings();
  std::erase(paths, CZQStringW());
  const GroupTab tab = m_tabs.contains(uin) ? m_tabs.at(uin) : GroupTab::Chat;
  if (tab == GroupTab::Chat) AddDroppedFilesToInput(uin, paths);
  if (tab == GroupTab::Files) HandDroppedFilesToFilesTab(uin, paths);
}

bool CStashbayExt::IsDropBlockedByGroup(DWORD uin) {
  const auto group = GetGroupObject(uin);
  const auto mutes = GetHostService<IZQGroupMuteService>();
  if (!group || !mutes) return false;

  const DWORD self = Util::Contact::GetSelfUin();
  BOOL isAdministrator = FALSE;
  BOOL isOwner = FALSE;
  group->GetMemberRank(self, &isAdministrator, &isOwner);
  BOOL groupMuted = FALSE;
  mutes->IsGroupMuted(uin, &groupMuted);
  if (groupMuted && !isAdministrator && !isOwner) return true;

  BOOL selfMuted = FALSE;
  mutes->IsMemberMuted(uin, self, &selfMuted);
  return selfMuted;
}

void CStashbayExt::AddDroppedFilesToInput(DWORD uin, const std::vector<CZQStringW>& paths) {
  const tagTypeUin chat = {uin, ChatType::Group};
  for (const CZQStringW& dropped : paths) {
    if (IsInputBoxFull(chat)) return FireTaskEventError(uin, LoadText(L"WarnOverTasks"));
    const CZQStringW path = FS::ConvertToPureFile(dropped);
    if (CheckLocalFileForUpload(uin, path)) AddFileToInputBox(chat, path);
  }
}
