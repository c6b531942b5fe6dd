#include "frame/extension/mivo_disk.h"

#include <shellapi.h>

#include <ctime>

#include "frame/hostsdk/log.h"
#include "frame/hostsdk/reports.h"
#include "host/file_system.h"

namespace {

constexpr wchar_t kServerModuleName[] = L"Stashbay";
constexpr UINT kInstallDelayMs = 100;
constexpr int kRandomRange = 65535;

CZQStringW GetProgramFolder() { return Util::Sys::GetProgramBinDir(GetPluginName()); }

CZQStringW GetReleasePath() { return GetProgramFolder() + LoadText(L"MivoDiskReleasePath"); }

WORD GetOwnVipLevel() {
  const DWORD self = Util::Contact::GetSelfUin();
  if (!Util::Contact::IsFlagValid(self, ContactFlag::Vip)) return 0;
  Bag info;
  if (const auto contacts = GetHostService<IZQContactInfo>()) contacts->GetInfo(self, info.Put());
  return info.GetWord("wMivoVipLevel");
}

// A login credential: it leaves the plug-in only enciphered.
CZQStringW GetSignatureText(ContactStatus status) {
  const bool offline = status == ContactStatus::Offline;
  LogError(L"Stashbay", L"%s",
           offline ? L"In CMivoDiskUIMgr::OnSignatureChange, offline!"
                   : L"In CMivoDiskUIMgr::OnSignatureChange, online!");
  return offline ? CZQStringW() : Util::Misc::Get32ByteValueAddedSign();
}

bool IsExecutable(LPCWSTR path) {
  SHFILEINFOW info = {};
  return SHGetFileInfoW(path, 0, &info, sizeof info, SHGFI_EXETYPE) != 0;
}

void InstallDiskClient() {
  const auto installer = GetHostService<IClickInstall>();
  if (!installer) return;
  Report(L"0x8002531");
  installer->Install(Bag::Create()
                         .Set("strMoudleName", LoadText(L"IDS_STASHBAY_ONE_CLECK_MOUDLENAME"))
                         .Set("strServerMoudleName", kServerModuleName)
                         .Set("strDetails", LoadText(L"IDS_STASHBAY_ONE_CLICK_DESC"))
                         .Set("bHasLinkOnNet", false)
                         .Set("strExePara", L"/S -InstallDir=\"" + GetProgramFolder() + L"\""));
}

}  // namespace

CMivoDisk::CMivoDisk() {
  m_controlSink.Bind<&IDispatch::Invoke>(this, &CMivoDisk::OnControlEvent);
  m_signatureSink.Bind<&IZQSignatureEventExt::OnSignatureChange>(this,
                                                                 &CMivoDisk::OnSignatureChange);
  m_statusSink.Bind<&IZQContactIMStatusEvtExt::OnContactIMStatusEvt>(
      this, &CMivoDisk::OnContactIMStatusEvt);
  m_installSink.Bind<&IClickInstEvt::OnInstallFinish>(this, &CMivoDisk::OnInstallFinish);
  m_signatureSink.Register(MakeInterestIn(L"buf32ByteValueAddedSignature"));
  m_statusSink.Register();
  m_installSink.Register();
}

CMivoDisk::~CMivoDisk() {
  if (m_connection) m_connection->Unadvise(m_dwCookie);
  ReleaseControl();
}

void CMivoDisk::Activate() {
  if (m_state == State::Ready) m_control->Show(TRUE);
  if (m_state != State::Idle || !Load() || !Connect()) return;

  std::srand(static_cast<unsigned>(std::time(nullptr)));
  const DWORD random = std::rand() % kRandomRange;
  const DWORD uin = Util::Contact::GetSelfUin();
  m_cipher.emplace(uin, random);
  m_state = State::Starting;  // First, for the control may answer inside the call.
  m_control->Start(uin, CZQBSTR(GetReleasePath()).Get(), random);
}

bool CMivoDisk::Load() {
  if (!m_control) {
    Util::Com::CreateObjectFromDllFile(
        Util::FS::CombinePath(GetProgramFolder(), kDiskComponentFile), CLSID_MivoPondlet,
        IID_IMivoPondlet, m_control.PutVoid());
  }
  return m_control;
}

bool CMivoDisk::Connect() {
  if (m_connection) return true;
  CComPtr<IConnectionPoint> point;
  if (const auto container = Query<IConnectionPointContainer>(m_control)) {
    container->FindConnectionPoint(IID__IMivoPondletEvents, point.Put());
  }
  if (point && SUCCEEDED(point->Advise(m_controlSink.Get(), &m_dwCookie))) m_connection = point;
  return m_connection;
}

// A uin of 0 stands for the user's own. A control that was never started has no key to read with.
void CMivoDisk::PushUserState(DWORD uin) {
  if (!m_cipher) return;
  const DWORD self = Util::Contact::GetSelfUin();
  if (uin == 0) uin = self;
  const ContactStatus status = Util::Contact::GetStatus(self);

  const auto state =
      m_cipher->EncryptText(CZQStringW::Format(L"%lu,%u,%u", uin, status, GetOwnVipLevel()));
  const auto nickname = m_cipher->EncryptText(Util::Contact::GetPublicName(uin));
  const auto signature = m_cipher->EncryptText(GetSignatureText(status));
  if (!state || !nickname || !signature) return;
  m_control->SetUserState(CZQBSTR(*nickname).Get(), CZQBSTR(*state).Get(),
                          CZQBSTR(*signature).Get());
}

// The control stays loaded.
void CMivoDisk::ReleaseControl() {
  if (m_control) m_control->Reset();
  m_state = State::Idle;
}

HRESULT CMivoDisk::OnControlEvent(DISPID id, REFIID, LCID, WORD, DISPPARAMS* arguments) {
  // Dispatch arguments are stored last to first.
  const bool hasArgument = arguments && arguments->cArgs > 0;
  const VARIANT first = hasArgument ? arguments->rgvarg[arguments->cArgs - 1] : VARIANT{};
  switch (DiskEvent{id}) {
    case DiskEvent::Started:
      if (first.vt == VT_I4) OnStarted(first.lVal);
      return S_OK;
    case DiskEvent::StateWanted:
      if (first.vt == VT_I4) PushUserState(first.lVal);
      return S_OK;
    case DiskEvent::Report:
      if (first.vt == VT_BSTR) OnReport({first.bstrVal, SysStringLen(first.bstrVal)});
      return S_OK;
  }
  return E_NOTIMPL;
}

// The control must not be reset inside its own event, hence the timer. Without a control nothing is
// ready, and the install step looks for the client.
void CMivoDisk::OnStarted(LONG result) {
  if (result != 0 || !m_control) return m_installTimer.SetTimeout(kInstallDelayMs);
  m_state = State::Ready;
  PushUserState(0);
}

void CMivoDisk::OnReport(std::wstring_view text) {
  const auto deciphered = m_cipher ? m_cipher->DecryptText(text) : std::nullopt;
  Report(deciphered.value_or(text));
}

void CMivoDisk::OnInstallTimer() {
  ReleaseControl();
  if (!IsExecutable(GetReleasePath())) InstallDiskClient();
}

void CMivoDisk::OnInstallFinish(const CZQStringW& moduleName) {
  if (moduleName == kServerModuleName) Activate();
}

void CMivoDisk::OnSignatureChange() { PushUserState(0); }

HRESULT CMivoDisk::OnContactIMStatusEvt(ContactEventKind kind, DWORD uin) {
  if (kind != ContactEventKind::StatusChanged) return E_FAIL;
  if (uin == Util::Contact::GetSelfUin()) PushUserState(uin);
  return S_OK;
}
