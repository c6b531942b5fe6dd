// Files in a message that is sent to a group. They are taken out of it, and once the rest of it has
// gone they become group files or online documents.
#include "frame/extension/stashbay_ext.h"
#include "frame/hostsdk/groupshare/transfer_errors.h"
#include "frame/hostsdk/log.h"
#include "host/doc_import.h"
#include "host/groups.h"
#include "host/msg_pack.h"

namespace {

constexpr UINT kStartDelayMs = 10;

struct SentFile {
  CZQStringW path;
  bool asDocument;
};

UINT ElementCountOf(IZQMsgPack* pack) {
  UINT count = 0;
  if (pack) pack->GetElementCount(&count);
  return count;
}

// Gives no value for an element of another kind or one without the file interface, so callers step
// over both alike.
std::optional<SentFile> FileAt(IZQMsgPack* pack, UINT index) {
  MsgElementKind kind = {};
  pack->GetElementKind(index, &kind);
  if (kind != MsgElementKind::File) return std::nullopt;
  const auto element = GetMsgElement<IZQFileElement>(pack, index);
  if (!element) return std::nullopt;

  CZQBSTR path;
  Bag data;
  element->GetPath(path.Put());
  element->GetData(data.Put());
  return SentFile{path, data.GetBool("bTransferDocsFlag")};
}

bool HasFiles(IZQMsgPack* pack) {
  for (UINT i = 0; i < ElementCountOf(pack); ++i) {
    if (FileAt(pack, i)) return true;
  }
  return false;
}

// A file from the middle of the message leaves a line break behind.
std::vector<SentFile> TakeFilesOut(IZQMsgPack* pack) {
  std::vector<SentFile> files;
  // The index moves on only past an element that stays. Take text, file, text: at 1 the file goes,
  // two elements remain, and since 1 is neither the start nor the end a line break is inserted
  // there. The next rounds pass over the break and the last text. A file that cannot be removed
  // stays in the message and is not returned, so it is not sent twice.
  for (UINT i = 0; i < ElementCountOf(pack);) {
    const std::optional<SentFile> file = FileAt(pack, i);
    if (!file || FAILED(pack->RemoveElement(i))) {
      ++i;
      continue;
    }
    files.push_back(*file);
    if (i == 0 || i == ElementCountOf(pack)) continue;
    if (const auto gap = InsertMsgElement<IZQTextElement>(pack, i)) gap->SetText(L"\r\n");
  }
  return files;
}

HRESULT RefuseOffline(DWORD uin) {
  FireTaskEventError(uin, LoadText(L"NewShare_Network_Error"));
  return E_FAIL;
}

HRESULT RefuseAnonymous(const Bag& data) {
  // The flag in the bag is what stops the message, its text included; the S_OK returned below does
  // not let it through.
  data.Set("bCancelSend", true);
  Util::Misc::MessageBoxW(nullptr, LoadText(L"AnonymousChat_Cannot_DragFile_MsgBox_Tips"),
                          LoadText(L"IDS_MESSAGE_BOX_TITLE"), MB_ICONINFORMATION);
  return S_OK;
}

}  // namespace

void CStashbayExt::ServeShareFrame() {
  // This sink is registered here, unlike those that GetExtension hands out when the host asks for
  // them.
  m_shareFrameSink.Bind<&IShareFrameExt::OnDoAction>(this, &CStashbayExt::OnDoAction);
  m_shareFrameSink.Register();
}

HRESULT CStashbayExt::InterceptGroupFileSend(DWORD uin, const Bag& data) {
  const auto pack = data.GetInterface<IZQMsgPack>("iMsgPack");
  if (!pack) return S_OK;
  // This test comes before TakeFilesOut so that a message refused for being offline keeps its
  // files.
  if (!IsSelfOnline() && HasFiles(pack)) return RefuseOffline(uin);
  const std::vector<SentFile> files = TakeFilesOut(pack);
  if (!files.empty() && Util::Group::IsAnonymousGroup(uin)) return RefuseAnonymous(data);

  const auto msgTime = static_cast<DWORD>(Util::Msg::GetMsgTime(pack));
  std::vector<CZQStringW> uploads;
  for (const auto& [path, asDocument] : files) {
    asDocument ? m_conversions.push_back({ChatType::Group, uin, msgTime, path})
               : uploads.push_back(path);
  }
  // The entry is made even when there is nothing to upload. OnGroupMsgSent fails for a group
  // without one, so a message that held only documents needs it to get the timer started.
  InterceptedFiles& waiting = m_interceptedFiles[uin];
  if (!uploads.empty()) waiting.lists.push_back(std::move(uploads));
  if (ElementCountOf(pack) == 0) {
    data.Set("bCancelSend", true);
    // With nothing left to send, the message is cancelled, and this call takes the place of the
    // event that would have marked the group's files as due.
    if (!files.empty()) OnGroupMsgSent(uin);
  }
  return S_OK;
}

HRESULT CStashbayExt::OnGroupMsgSent(DWORD uin) {
  const auto waiting = m_interceptedFiles.find(uin);
  if (waiting == m_interceptedFiles.end()) return E_FAIL;
  // One flag covers all the lists of the group, so those of several messages may go in the same
  // round.
  waiting->second.due = true;
  m_sendTimer.SetTimeout(kStartDelayMs);
  return S_OK;
}

HRESULT CStashbayExt::OnTimer() {
  // A refusal for being offline holds back the documents as well: they stay queued for the next
  // run of the timer.
  if (FAILED(UploadDueFiles())) return E_FAIL;
  // The queue is emptied before the host is called, so a record added meanwhile goes to a fresh
  // one.
  if (!m_conversions.empty()) StartTransDocs(std::exchange(m_conversions, {}));
  return S_OK;
}

// While the user is offline the files stay, until the timer is set again. A refusal shows a box,
// during which further messages may be sent, so each group is looked up afresh.
HRESULT CStashbayExt::UploadDueFiles() {
  std::vector<DWORD> groups;
  for (const auto& [uin, waiting] : m_interceptedFiles) {
    if (waiting.due) groups.push_back(uin);
  }
  HRESULT hr = S_OK;
  for (const DWORD uin : groups) {
    // Taking the entry out first means that files intercepted while this group is served start a
    // new entry and do not change the lists being walked.
    auto entry = m_interceptedFiles.extract(uin);
    if (!entry || entry.mapped().lists.empty()) continue;
    if (IsSelfOnline()) {
      for (const auto& paths : entry.mapped().lists) {
        RequestDirectUpload(uin, paths, UploadEntry::Direct);
      }
    } else {
      // The entry goes back with its due flag still set, and before the box appears, so the next
      // run of the timer finds it again.
      m_interceptedFiles.insert(std::move(entry));
      hr = RefuseOffline(uin);
    }
  }
  return hr;
}

void CStashbayExt::StartTransDocs(const std::vector<TransDocsRecord>& queue) {
  const auto manager = GetHostService<IDocMsgMgr>();
  if (!manager) {
    LogInfo(L"FileTransDocs", L"%s | get IDocMsgMgr fail", L"CStashbayExt::StartTransDocs");
    return;
  }
  for (const TransDocsRecord& record : queue) {
    manager->ShowMsg2Ambo(
        record.uin, record.chatType,
        Bag::Create().Set("dwMsgTime", record.msgTime).Set("bsFilePath", record.filePath));
  }
}

void CStashbayExt::OnDoAction(ShareFrameAction action, const Bag& data) {
  if (action != ShareFrameAction::UploadToGroup || !data) return;
  RequestDirectUpload(data.GetDWord("dwGroupId"), {data.GetString("localPath")},
                      UploadEntry::Direct);
}
