// The control's menu. The more button shows the file's entries; a right click on the file also
// shows the message's, and repeats the links.
#include "frame/hostsdk/fan_out.h"
#include "groupfile/controls/file/group_file_task_ctrl.h"
#include "host/chat_commands.h"

using Self = CGroupFileTaskCtrl;

namespace {

// Lifts a click on the control's lower edge back into its message.
constexpr LONG kMenuPointLift = 5;

CZQStringW DiscussIcon() { return MakeResPath(L"Stashbay\\DocDiscuss.png"); }

// The helper lives until the return, so the frame lookup and the conversion both run under it. The
// result is relative to the rich edit's top frame, not to the rich edit itself.
POINT ToChatPoint(IYKFrame* richEdit, POINT onScreen) {
  const CDPIScaleIgnoreHelper inPixels;
  return ToClientPoint(TopFrameOf(richEdit), onScreen);
}

// Null when no message lies there.
Bag MessageAt(IWBChatRichEdit* richEdit, POINT onScreen) {
  Bag found;
  richEdit->GetMsgDataByPoint(ToChatPoint(richEdit, onScreen), found.Put(), 0, TRUE);
  return found.GetBag("DataMsg");
}

Bag ItemDataFor(const Bag& message) {
  return Bag::Create().SetInterface("MsgDataByPoint", message);
}

// The entry's name is put beside the message in itemData before the command runs. Without a
// session, or with one that has no IWBChatCommands, the click does nothing.
void RunChatMenuEntry(DWORD dwGroupId, LPCWSTR name, const Bag& itemData) {
  const auto session = Util::ChatSession::QueryZQChatSession(dwGroupId, ChatType::Group);
  if (const auto commands = Query<IWBChatCommands>(session)) {
    commands->RunCommand(kRunMessageMenuEntry, itemData.Set("name", name));
  }
}

}  // namespace

// ShowPopupMenu throws away the menu on screen and builds another, so a hover while one is open
// has to stop here or the menu would be rebuilt under the pointer.
void CGroupFileTaskCtrl::OnMoreButtonHover() {
  if (m_menu.IsOpen()) return;
  ShowPopupMenu(false);
  m_menu.WatchHover(m_card.m_spMoreButton);
}

void CGroupFileTaskCtrl::OnMoreButtonClick() {
  if (m_nTaskState == TaskState::UploadComplete || m_nTaskState == TaskState::Forwarded ||
      m_nTaskState == TaskState::DownloadComplete) {
    // The new menu closes as the hover menu does once the pointer leaves.
    ShowPopupMenu(false);
    // Has to follow ShowPopupMenu: Begin, which that calls, erases the hover timer, so a watch set
    // earlier would be lost.
    m_menu.WatchHover(m_card.m_spMoreButton);
  }
}

// No hover watch is set here, so this menu does not close because the pointer leaves it. m_ptMenu
// is stored before the menu is built because BuildMsgMenu passes it on through GetChatFrameInfo. A
// click at y = 300 is converted as y = 295.
void CGroupFileTaskCtrl::OnFileAreaContextMenu(POINT onScreen) {
  if (!m_bLinksShown) return;
  if (m_pFrameContainer) {
    m_ptMenu = ToChatPoint(m_pFrameContainer, {onScreen.x, onScreen.y - kMenuPointLift});
  }
  ShowPopupMenu(true);
}

// The pointer is read once, so the message looked up and the place where the menu opens agree even
// if the mouse moves meanwhile. Begin has to come before the builders, as they add to the menus it
// creates, and entries are appended in the order of these calls.
void CGroupFileTaskCtrl::ShowPopupMenu(bool bWithMsgItems) {
  POINT pointer = {};
  GetCursorPos(&pointer);
  m_menu.Begin();
  if (bWithMsgItems) {
    BuildMsgMenu(pointer);
    AddLinkMenuEntries();
  }
  BuildFileMenu(bWithMsgItems);
  m_menu.Popup(pointer, Util::ChatSession::GetChatSessionMainWnd(m_dwGroupId, ChatType::Group));
}

template <class Method>
void CGroupFileTaskCtrl::AddMenuEntry(const MenuItem& item, Method onClick) {
  m_clicks.Listen(m_menu.Add(item), item.clickEvent, this, onClick);
}

void CGroupFileTaskCtrl::BuildMsgMenu(POINT onScreen) {
  const auto richEdit = Query<IWBChatRichEdit>(m_pFrameContainer);
  if (!richEdit || HasViewerAncestor()) return;

  // Starts FALSE, so the reply entry is left out unless a callee says yes.
  BOOL bCanShow = FALSE;
  FanOut(L"CanShowMsgReplyMenu(pInfo, &bCanShow)", &IMsgReplyExt::CanShowMsgReplyMenu,
         GetChatFrameInfo(), &bCanShow);
  if (bCanShow) {
    AddMenuEntry({.text = LoadText(L"GroupFileShare_MsgReply"),
                  .icon = MakeResPath(L"GroupShare\\quotation.png"),
                  .clickEvent = YKEventId::Click},
                 &Self::ReplyMsg);
  }
  // The message is fixed while the menu is built: both entries carry it as their data, so their
  // handlers need not look under the pointer again.
  if (const Bag message = MessageAt(richEdit, onScreen)) {
    AddMenuEntry({.text = LoadText(L"GroupFileShare_MultiSelect"),
                  .icon = L"platformres:Misc\\MultiSelect.png",
                  .data = ItemDataFor(message)},
                 &Self::MultiSelectMsg);
    AddMenuEntry(
        {.text = LoadText(L"CF_StructMsg_OpePanel_DeleteMsg"), .data = ItemDataFor(message)},
        &Self::DeleteMsg);
  }
}

void CGroupFileTaskCtrl::AddLinkMenuEntries() {
  for (const auto& [label, onClick] : ActionLinks()) {
    // Without a local copy that link is "save as", which the file's entries have.
    const bool bRepeats =
        label == m_card.m_spSecondLink && !m_bIsInCombineMsg && !m_bLocalFileExist;
    CZQBSTR caption;
    // A hidden or repeated link does not have its text read, so it drops out by the same empty
    // test as a link without a caption.
    if (IsShown(label) && !bRepeats) label->GetText(caption.Put());
    const CZQStringW text = caption;
    if (text.IsEmpty()) continue;
    const bool bDiscuss = text == LoadText(L"GroupFileShare_DocDiscuss");
    AddMenuEntry({text, bDiscuss ? DiscussIcon() : CZQStringW()}, onClick);
  }
}

// Save as depends on the way in: without a local copy a right click still offers it, while the
// more button's menu leaves it out. In a combined message the open-with, revoke and send entries
// are dropped; copy and save as are not.
void CGroupFileTaskCtrl::BuildFileMenu(bool bWithMsgItems) {
  if (IsInViewerFrame()) return;
  AddDocMenuEntry();
  if (CanOpenDocxByType() && !m_bIsInCombineMsg) {
    AddMenuEntry({LoadText(L"GroupFileShare_OpenKind")}, &Self::OpenWith);
  }
  if (m_bLocalFileExist) {
    AddMenuEntry({LoadText(L"GroupFileShare_Copy")}, &Self::CopyFileToClipboard);
  }
  if (m_revoke.CanRevokeFile() && !m_bIsInCombineMsg) {
    AddMenuEntry({LoadText(L"GroupFileShare_Revoke")}, &Self::RevokeFile);
  }
  if (bWithMsgItems || m_bLocalFileExist) {
    AddMenuEntry({LoadText(L"GroupFileShareDown_DownloadSaveAs")}, &Self::SaveFileAs);
  }
  if (!m_bIsInCombineMsg) AddSendMenuEntries(bWithMsgItems);
}

void CGroupFileTaskCtrl::AddDocMenuEntry() {
  const DocEntryKind kind = GetDocEntryKinds().menu;
  if (kind == DocEntryKind::Discuss) {
    AddMenuEntry({LoadText(L"GroupFileShare_DocDiscuss"), DiscussIcon()}, &Self::OnDocDiscuss);
  } else if (kind == DocEntryKind::OnlinePreview) {
    AddMenuEntry({LoadText(L"IDS_FTRC_ONLINE_PREVIEW")}, &Self::OnlinePreviewFile);
  } else if (kind == DocEntryKind::OnlineEdit) {
    AddMenuEntry({LoadText(L"IDS_DOCIMPORT_ONLINE_EDIT")}, &Self::OnFileTransToTumbraDocx);
  }
}

void CGroupFileTaskCtrl::AddSendMenuEntries(bool bInSubMenu) {
  // Made up front because its place varies: first in the flat menu, last in the submenu, where the
  // order is phone, collection, cloud.
  const MenuItem cloud = {.text = LoadText(L"IDS_Cirrum_SaveToCirrum"), .inSubMenu = bInSubMenu};
  if (!bInSubMenu) AddMenuEntry(cloud, &Self::SaveToCirrum);
  AddMenuEntry({.text = LoadText(L"ImageTip_Pairlane"),
                .icon = MakeResPath(L"Stashbay\\Pairlane.png"),
                .inSubMenu = bInSubMenu},
               &Self::SendToPhone);
  AddMenuEntry({.text = ZQLoadString(L"MyCollection_MenuName", L"platform"),
                .icon = L"platformres:Misc\\MyCollection\\myCollection.png",
                .inSubMenu = bInSubMenu},
               &Self::AddToMyCollection);
  if (bInSubMenu) AddMenuEntry(cloud, &Self::SaveToCirrum);
}

// Built for CanShowMsgReplyMenu and again for DoMsgReply after the click, so m_ptMenu must keep
// the point of the right click in between.
Bag CGroupFileTaskCtrl::GetChatFrameInfo() const {
  return Bag::Create()
      .Set("nChatFrameType", ChatType::Group)
      .Set("dwChatFrameID", m_dwGroupId)
      .Set("nCollectMousePointX", m_ptMenu.x)
      .Set("nCollectMousePointY", m_ptMenu.y)
      .SetInterface("interfaceRichEdit", m_pFrameContainer);
}

void CGroupFileTaskCtrl::ReplyMsg() {
  FanOut(L"DoMsgReply(pInfo)", &IMsgReplyExt::DoMsgReply, GetChatFrameInfo());
}

void CGroupFileTaskCtrl::MultiSelectMsg(const Bag& itemData) {
  RunChatMenuEntry(m_dwGroupId, L"40010", itemData);
}

void CGroupFileTaskCtrl::DeleteMsg(const Bag& itemData) {
  RunChatMenuEntry(m_dwGroupId, L"40011", itemData);
}
