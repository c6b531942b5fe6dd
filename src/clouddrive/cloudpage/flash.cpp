#include "clouddrive/cloudpage/flash.h"

#include "clouddrive/cloudpage/web_invoke_handler_sink.h"
#include "clouddrive/shared/page_call.h"
#include "frame/hostsdk/log.h"

namespace {

constexpr IID kShockwaveFlashIid = ATL::Guid("D27CDB6C-AE6D-11CF-96B8-444553540000");

long AskVersion(IDispatch* flash) {
  wchar_t method[] = L"FlashVersion";
  LPOLESTR names[] = {method};
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(flash->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return 0;
  DISPPARAMS none = {};
  Variant version;
  flash->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, &version, nullptr,
                nullptr);
  return version.vt == VT_I4 ? version.lVal : 0;
}

}  // namespace

long GetFlashVersion() {
  CLSID clsid = {};
  const bool known = SUCCEEDED(CLSIDFromProgID(L"ShockwaveFlash.ShockwaveFlash", &clsid));
  LogInfo(kCirrumLog, L"%s", known ? L"CLSIDFromProgID_Succeed" : L"CLSIDFromProgID_Failed");
  if (!known) return 0;

  CComPtr<IDispatch> flash;  // The interface is dual.
  CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, kShockwaveFlashIid, flash.PutVoid());
  LogInfo(kCirrumLog, L"%s", flash ? L"IShockwaveFlash_Succeed" : L"IShockwaveFlash_Failed");
  if (!flash) return 0;

  const long version = AskVersion(flash);
  LogInfo(kCirrumLog, L"FlashVersion:%d", version);
  return version;
}
