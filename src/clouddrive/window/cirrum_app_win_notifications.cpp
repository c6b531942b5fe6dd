// The page's side of the contract: the script function that each of the bridge's events calls.
#include "clouddrive/window/cirrum_app_win.h"
#include "frame/hostsdk/log.h"

namespace {

template <class Number>
CZQStringW Decimal(Number number) {
  return std::to_wstring(number);
}

}  // namespace

void CCirrumAppWin::BindNotifications() {
  using Events = IWebInvokeHandlerSink;
  using Self = CCirrumAppWin;
  m_bridgeSink.Bind<&Events::OnAddTask>(this, &Self::OnAddTask);
  m_bridgeSink.Bind<&Events::OnConnecting>(this, &Self::OnConnecting);
  m_bridgeSink.Bind<&Events::OnConnected>(this, &Self::OnConnected);
  m_bridgeSink.Bind<&Events::OnProgress>(this, &Self::OnProgress);
  m_bridgeSink.Bind<&Events::OnComplete>(this, &Self::OnComplete);
  m_bridgeSink.Bind<&Events::OnCancel>(this, &Self::OnCancel);
  m_bridgeSink.Bind<&Events::OnPause>(this, &Self::OnPause);
  m_bridgeSink.Bind<&Events::OnResume>(this, &Self::OnResume);
  m_bridgeSink.Bind<&Events::OnSendDragFiles>(this, &Self::OnSendDragFiles);
  m_bridgeSink.Bind<&Events::OnAsyncSelectFolderBegin>(this, &Self::OnAsyncSelectFolderBegin);
  m_bridgeSink.Bind<&Events::OnFolderFilesInfoUpdate>(this, &Self::OnFolderFilesInfoUpdate);
  m_bridgeSink.Bind<&Events::OnAsyncSelectFolderComplete>(this, &Self::OnAsyncSelectFolderComplete);
  m_bridgeSink.Bind<&Events::OnDragDownload>(this, &Self::OnDragDownload);
  m_bridgeSink.Bind<&Events::OnVrxEvent>(this, &Self::OnVrxEvent);
  m_bridgeSink.Bind<&Events::OnQueryLoginData>(this, &Self::OnQueryLoginData);
}

HRESULT CCirrumAppWin::OnAddTask(LPCWSTR taskId, LPCWSTR saveName, uint64_t size, LPCWSTR folder,
                                 LPCWSTR thumbnailUrl, BOOL fileExisted, BOOL byClick,
                                 LPCWSTR url) {
  LogError(kCirrumLog, L"OnWebEvent_AddTask  GUID(%s)  FileName(%s)", taskId, saveName);
  return m_page.CallAndFlush(L"PXCLIENT_AddDownloadTask",
                             {taskId, saveName, Decimal(size), folder, thumbnailUrl,
                              Decimal(fileExisted), Decimal(byClick), url});
}

HRESULT CCirrumAppWin::OnConnecting(LPCWSTR taskId) {
  LogError(kCirrumLog, L"OnWebEvent_Connecting  GUID(%s)", taskId);
  return m_page.CallAndFlush(L"PXCLIENT_OnDownloadTaskPreparing", {taskId});
}

HRESULT CCirrumAppWin::OnConnected(LPCWSTR taskId) {
  LogError(kCirrumLog, L"OnWebEvent_Connected  GUID(%s)", taskId);
  return m_page.CallAndFlush(L"PXCLIENT_OnDownloadTaskBegin", {taskId});
}

HRESULT CCirrumAppWin::OnProgress(LPCWSTR taskId, LPCWSTR fraction, LPCWSTR speed) {
  return m_page.CallAndFlush(L"PXCLIENT_OnDownloadTaskProcessing", {taskId, fraction, speed});
}

HRESULT CCirrumAppWin::OnComplete(LPCWSTR taskId, LPCWSTR file, int error, LPCWSTR fourth,
                                  LPCWSTR fifth, int firstError) {
  LogError(kCirrumLog, L"FileName(%s)  ErrorCode(%d)", file, error);
  return m_page.CallAndFlush(L"PXCLIENT_OnDownloadTaskCompleted",
                             {taskId, file, Decimal(error), fourth, fifth, Decimal(firstError)});
}

HRESULT CCirrumAppWin::OnCancel(LPCWSTR taskId) {
  return m_page.CallAndFlush(L"PXCLIENT_OnDownloadTaskCancel", {taskId});
}

HRESULT CCirrumAppWin::OnPause(LPCWSTR taskId) {
  return m_page.CallAndFlush(L"PXCLIENT_OnDownloadTaskPause", {taskId});
}

HRESULT CCirrumAppWin::OnResume(LPCWSTR taskId) {
  return m_page.CallAndFlush(L"PXCLIENT_OnDownloadTaskResume", {taskId});
}

HRESULT CCirrumAppWin::OnSendDragFiles(LPCWSTR dragKey, int error, ChatType chatType, DWORD uin) {
  return m_page.Call(L"PXCLIENT_OnSendDragFiles",
                     {dragKey, Decimal(error), Decimal(static_cast<int>(chatType)), Decimal(uin)});
}

HRESULT CCirrumAppWin::OnAsyncSelectFolderBegin(int scanId) {
  LogError(kCirrumLog, L"%s", L"PXCLIENT_OnAsyncSelectFolderBegin ");
  return m_page.Call(L"PXCLIENT_OnAsyncSelectFolderBegin", {Decimal(scanId)});
}

HRESULT CCirrumAppWin::OnFolderFilesInfoUpdate(int scanId, int entries) {
  LogError(kCirrumLog, L"PXCLIENT_OnFolderFilesInfoUpdate TaskId(%d)", scanId);
  return m_page.Call(L"PXCLIENT_OnFolderFilesInfoUpdate", {Decimal(scanId), Decimal(entries)});
}

HRESULT CCirrumAppWin::OnAsyncSelectFolderComplete(int scanId, int entries, int error) {
  LogError(kCirrumLog, L"PXCLIENT_OnAsyncSelectFolderComplete TaskId(%d)", scanId);
  return m_page.Call(L"PXCLIENT_OnAsyncSelectFolderComplete",
                     {Decimal(scanId), Decimal(entries), Decimal(error)});
}

HRESULT CCirrumAppWin::OnDragDownload(LPCWSTR dataHandle, LPCWSTR folder) {
  LogError(kCirrumLog, L"OnWebEvent_OnDragDownload  DataHandle(%s)  SaveFolder(%s)", dataHandle,
           folder);
  return m_page.CallAndFlush(L"PXCLIENT_OnDragDownload", {dataHandle, folder});
}

HRESULT CCirrumAppWin::OnQueryLoginData() {
  return m_page.CallAndFlush(L"PXCLIENT_OnLoginData", {Decimal(Util::Contact::GetSelfUin()),
                                                       Util::Misc::Get32ByteValueAddedSign(),
                                                       Decimal(LOWORD(GetHostVersionNumber()))});
}

// Posted, so that an event raised inside a call from the page reaches it after that call.
void CCirrumAppWin::OnVrxEvent(VrxEvent type, LPCWSTR json) {
  m_tasks.Post(&CCirrumAppWin::OnWebEvent_OnVrxEvent, type, CZQStringW(json));
}

void CCirrumAppWin::OnWebEvent_OnVrxEvent(VrxEvent type, const CZQStringW& json) {
  LogError(kCirrumLog, L"%s", L"OnWebEvent_OnVrxEvent");
  m_page.CallJavaScript(type, json);
}
