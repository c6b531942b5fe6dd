// The group-share calls that go to a group's handler or to the storage.
#include "atl/module.h"
#include "frame/extension/stashbay_ext.h"
#include "frame/hostsdk/groupshare/group_share_helpers.h"
#include "frame/hostsdk/groupshare/stored_files.h"
#include "host/plugin_classes.h"

// What the handler answers is not passed back: the host hears of it through the task events.
template <auto Method>
HRESULT CStashbayExt::ForwardBag(DWORD uin, IZQData* data) {
  if (!data) return E_FAIL;
  if (const auto handler = GetHandler(uin)) (handler.Get()->*Method)(data);
  return S_OK;
}

void CStashbayExt::ServeGroupShare() {
  using Ext = IGroupShareExt;
  using Handler = IGroupShareHandler;
  using Self = CStashbayExt;
  SinkPtr<CGroupShareExt>& sink = m_groupShareSink;
  sink.Bind<&Ext::DownloadFile>(this, &Self::DownloadFile);
  sink.Bind<&Ext::DownloadFileByXQ>(this, &Self::DownloadFileByXQ);
  sink.Bind<&Ext::DownloadMultiFiles>(this, &Self::ForwardBag<&Handler::DownloadMultiFiles>);
  sink.Bind<&Ext::DeleteFiles>(this, &Self::ForwardBag<&Handler::DeleteFiles>);
  sink.Bind<&Ext::GetTaskList>(this, &Self::ForwardBag<&Handler::GetTaskList>);
  sink.Bind<&Ext::GetAllTaskList>(this, &Self::ForwardBag<&Handler::GetAllTaskList>);
  sink.Bind<&Ext::GetCompleteTaskList>(this, &Self::ForwardBag<&Handler::GetCompleteTaskList>);
  sink.Bind<&Ext::DeleteCompleteTask>(this, &Self::DeleteCompleteTask);
  sink.Bind<&Ext::GetTaskInfo>(this, &Self::GetTaskInfo);
  sink.Bind<&Ext::CheckFileUploading>(this, &Self::CheckFileUploading);
  sink.Bind<&Ext::SaveGroupInfoInStorage>(this, &Self::SaveGroupInfoInStorage);
  sink.Bind<&Ext::FetchGroupInfo>(this, &Self::FetchGroupInfo);
  sink.Register();
}

CComPtr<IGroupShareHandler> CStashbayExt::FindHandler(DWORD uin) const {
  const auto entry = m_handlers.find(uin);
  return entry == m_handlers.end() ? nullptr : entry->second;
}

CComPtr<IGroupShareHandler> CStashbayExt::GetHandler(DWORD uin) {
  const auto handler = FindHandler(uin);
  return handler ? handler : CreateGroupShareHandler(uin);
}

CComPtr<IGroupShareHandler> CStashbayExt::CreateGroupShareHandler(DWORD uin) {
  const auto handler = ATL::CAtlDllModule::Create<IGroupShareHandler>(CLSID_GroupShareHandler);
  if (!handler) return nullptr;
  IntroduceGroup(*handler, uin);
  m_handlers[uin] = handler;
  handler->Init();
  return handler;
}

void CStashbayExt::IntroduceGroup(IGroupShareHandler& handler, DWORD uin) {
  handler.SetGroupUin(uin);
  handler.SetGroupCode(GetSharedGroupCode(uin));
}

HRESULT CStashbayExt::DownloadFile(DWORD uin, const Bag& request) {
  if (!request) return E_FAIL;
  if (const auto handler = GetHandler(uin)) {
    handler->DownloadFile(request.GetString("remotePath"), request.GetString("fileName"),
                          request.GetUInt64("fileSize"), request.GetInt("saveToDefault"),
                          request.GetDWord("dwDownloadTaskTyep") != 0, request.GetBag("dExtData"));
  }
  return S_OK;
}

HRESULT CStashbayExt::DownloadFileByXQ(DWORD uin, const Bag& request) {
  if (!request) return E_FAIL;
  if (const auto handler = GetHandler(uin)) {
    handler->DownloadFile(request.GetString("remotePath"), request.GetString("fileName"), 0, FALSE,
                          FALSE, nullptr);
  }
  return S_OK;
}

void CStashbayExt::DeleteCompleteTask(DWORD uin, DWORD taskId) {
  if (const auto handler = GetHandler(uin)) handler->DeleteCompleteTask(taskId);
}

HRESULT CStashbayExt::GetTaskInfo(DWORD uin, DWORD taskId, IZQData* result) {
  if (!result) return E_FAIL;
  if (const auto handler = GetHandler(uin)) handler->GetTaskInfo(taskId, result);
  return S_OK;
}

HRESULT CStashbayExt::CheckFileUploading(DWORD uin, const CZQStringW& localPath, BOOL* uploading) {
  if (localPath.IsEmpty() || !uploading) return S_FALSE;
  const auto handler = GetHandler(uin);
  BOOL answer = TRUE;
  if (!handler || FAILED(handler->CheckFileUploading(localPath, &answer))) return S_FALSE;
  *uploading = answer;
  return S_OK;
}

void CStashbayExt::SaveGroupInfoInStorage(DWORD uin, LPCWSTR localPath, LPCWSTR remotePath,
                                          TaskState state, BOOL downloaded) {
  AppendGroupFileEntry(uin, localPath, remotePath);
  SaveStoredFileRecord(remotePath, localPath,
                       {state, GetLastModifyTime(localPath), downloaded != FALSE});
}

HRESULT CStashbayExt::FetchGroupInfo(DWORD uin, IZQArray* entries) {
  if (!entries) return E_FAIL;
  TakeGroupFileEntries(uin, entries);
  return S_OK;
}
