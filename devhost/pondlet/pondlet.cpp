// Pondlet.dll: the development host's stand-in for the disk component.
#include <olectl.h>

#include "atl/module.h"
#include "devhost/libs/faults.h"
#include "devhost/libs/loop.h"
#include "devhost/services/disk_client.h"
#include "host/disk_component.h"
#include "host/file_system.h"

namespace devhost {
namespace {

// It has one connection point, for one listener, and is that point itself.
class Pondlet : public CComObjectRoot,
                public IDispatchImpl<IMivoPondlet>,
                public IConnectionPointContainer,
                public IConnectionPoint,
                public DiskClient::Events {
 public:
  COM_MAP(IMivoPondlet, IConnectionPointContainer, IConnectionPoint);

  Pondlet() { The<DiskClient>().component = this; }
  ~Pondlet() override { The<DiskClient>().component = nullptr; }

  STDMETHODIMP Start(DWORD uin, BSTR releasePath, DWORD random) override {
    ++The<DiskClient>().starts;
    m_cipher.emplace(uin, random);
    const LONG result = FS::IsFileExist(releasePath) ? 0 : ERROR_FILE_NOT_FOUND;
    The<Loop>().Post([self = CComPtr(this), result] { self->Raise(DiskEvent::Started, result); });
    return S_OK;
  }
  STDMETHODIMP Reset() override {
    ++The<DiskClient>().resets;
    return S_OK;
  }
  STDMETHODIMP SetUserState(BSTR nickname, BSTR state, BSTR signature) override {
    The<DiskClient>().users.push_back({Decipher(nickname), Decipher(state), Decipher(signature)});
    return S_OK;
  }
  STDMETHODIMP Show(BOOL show) override {
    if (show) ++The<DiskClient>().shows;
    return S_OK;
  }

  void AskForState(DWORD uin) override { Raise(DiskEvent::StateWanted, static_cast<LONG>(uin)); }
  void Report(const CZQStringW& id) override {
    const CZQBSTR text((m_cipher ? m_cipher->EncryptText(id) : std::nullopt).value_or(id));
    VARIANT argument = {};
    argument.vt = VT_BSTR;
    argument.bstrVal = text.Get();
    Raise(DiskEvent::Report, argument);
  }

  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
    return iid == IID__IMivoPondletEvents ? CComPtr(this).CopyTo(point) : CONNECT_E_NOCONNECTION;
  }

  STDMETHODIMP GetConnectionInterface(IID* iid) override {
    return Give(iid, IID__IMivoPondletEvents);
  }
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override {
    return CComPtr(this).CopyTo(container);
  }
  STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override {
    if (m_listener) return CONNECT_E_ADVISELIMIT;
    if (!Fails("disk.connect")) m_listener = Query<_IMivoPondletEvents>(sink);
    return m_listener ? Give(cookie, kCookie) : CONNECT_E_CANNOTCONNECT;
  }
  STDMETHODIMP Unadvise(DWORD cookie) override {
    if (!m_listener || cookie != kCookie) return CONNECT_E_NOCONNECTION;
    m_listener.Reset();
    return S_OK;
  }

 private:
  static constexpr DWORD kCookie = 1;

  std::optional<CZQStringW> Decipher(BSTR text) const {
    return m_cipher ? m_cipher->DecryptText({text, SysStringLen(text)}) : std::nullopt;
  }

  void Raise(DiskEvent event, LONG number) {
    VARIANT argument = {};
    argument.vt = VT_I4;
    argument.lVal = number;
    Raise(event, argument);
  }
  void Raise(DiskEvent event, VARIANT argument) {
    DISPPARAMS arguments = {&argument, nullptr, 1, 0};
    if (const CComPtr<IDispatch> listener = m_listener) {
      listener->Invoke(static_cast<DISPID>(event), IID{}, LOCALE_NEUTRAL, DISPATCH_METHOD,
                       &arguments, nullptr, nullptr, nullptr);
    }
  }

  std::optional<DiskCipher> m_cipher;
  CComPtr<_IMivoPondletEvents> m_listener;
};

constexpr GUID kLibId = ATL::Guid("4FA7778E-36BA-4623-813E-98394F7F2872");
constexpr ATL::ObjectMapEntry kObjectMap[] = {{CLSID_MivoPondlet, ATL::CreatePlain<Pondlet>}};

ATL::CAtlDllModule g_module(kLibId, kObjectMap);

}  // namespace
}  // namespace devhost

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return devhost::g_module.DllGetClassObject(clsid, iid, out);
}
