#include "clouddrive/window/page_caller.h"

#include "clouddrive/cloudpage/web_invoke_handler_sink.h"
#include "frame/hostsdk/json.h"
#include "frame/hostsdk/log.h"

namespace {

// A legacy transfer object's events carry the upload server's key.
CZQStringW WithoutSecrets(const CZQStringW& json) {
  if (json.Find(L"SvrKey") < 0) return json;
  auto event = ParseJson(json);
  if (!event || !event->isObject()) return {};
  (*event)["SvrKey"] = "";
  return WriteJson(*event);
}

// Scripts have one kind of number, and the control passes it in whichever type suits it.
bool IsTaken(VARIANT& answer) {
  Variant taken;
  return SUCCEEDED(VariantChangeType(&taken, &answer, 0, VT_BOOL)) && taken.boolVal;
}

}  // namespace

HRESULT PageCaller::Call(LPCWSTR function, const std::vector<CZQStringW>& arguments,
                         VARIANT* answer) {
  // An outer call is still in flight when this one ends, however it ends.
  const bool outerCall = std::exchange(m_bCallingJs, true);
  const bool called = CallPage(m_pWebCtrl, kCloudPageOrigins, function, arguments, answer);
  m_bCallingJs = outerCall;
  return called ? S_OK : E_FAIL;
}

HRESULT PageCaller::CallAndFlush(LPCWSTR function, const std::vector<CZQStringW>& arguments,
                                 VARIANT* answer) {
  const HRESULT hr = Call(function, arguments, answer);
  if (SUCCEEDED(hr)) CallOldestEvent();
  return hr;
}

void PageCaller::CallJavaScript(VrxEvent type, const CZQStringW& json) {
  if (json.IsEmpty()) return CallOldestEvent();
  if (m_bCallingJs) return m_lstJsEvents.push_back({type, json});
  InternalCallJavaScript({type, json});
}

void PageCaller::CallOldestEvent() {
  if (m_bCallingJs || m_lstJsEvents.empty()) return;
  const Event oldest = std::move(m_lstJsEvents.front());
  m_lstJsEvents.pop_front();
  InternalCallJavaScript(oldest);
}

void PageCaller::InternalCallJavaScript(const Event& event) {
  const CZQStringW logged = WithoutSecrets(event.json);
  LogError(kCirrumLog, L"call immediately str:%s", logged);
  const bool aboutFolder =
      event.type == VrxEvent::LegacyResult || event.type == VrxEvent::LegacyNotice;
  if (!aboutFolder) LogInfo(kCirrumLog, L"PXCLIENT_OnEvent param(%s)", logged);

  Variant answer;
  const LPCWSTR function = aboutFolder ? L"OnAsyncSelectFolderEvent" : L"PXCLIENT_OnEvent";
  if (FAILED(Call(function, {event.json}, &answer))) {
    LogError(kCirrumLog, L"InternalCallJavaScript call failed");
  }
  if (IsTaken(answer)) return LogError(kCirrumLog, L"1 call js succeed:%d", TRUE);
  m_lstJsEvents.push_back(event);
  LogError(kCirrumLog, L"immediately call failed, push back:%s", logged);
}
