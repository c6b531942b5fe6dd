#include "devhost/services/account.h"

#include "devhost/core.h"
#include "devhost/libs/faults.h"
#include "devhost/libs/hash.h"
#include "devhost/libs/log.h"

namespace devhost {
namespace {

constexpr DWORD kMessageSwitchesItem = 3000;

}  // namespace

Account::Account() {
  const std::string signature = RandomBytes(32);
  const CZQStringW sessionKey = Util::Encode::Encode16(RandomBytes(8));
  m_loginValues = {{kSignatureKey, signature},
                   {kSessionKey, Util::Convert::Utf8FromWS(sessionKey)}};
  The<Log>().AddSecret(Util::Encode::Encode16(signature));
  The<Log>().AddSecret(sessionKey);

  serverConfig[kMessageSwitchesItem] = MakeSwitches({{L"EnableMsgRevokeMenuItem", L"1"}});
}

void Account::SetOnline(bool online) {
  SetStatus(online ? ContactStatus::Online : ContactStatus::Offline);
}

void Account::SetStatus(ContactStatus status) {
  m_status = status;
  const DWORD self = Util::Contact::GetSelfUin();
  The<Core>().Notify(&IZQContactIMStatusEvtExt::OnContactIMStatusEvt,
                     ContactEventKind::StatusChanged, self,
                     Bag::Create().Set("wStatus", Util::Contact::GetStatus(self)));
}

STDMETHODIMP Account::GetBuffer(LPCSTR key, IZQBuffer** value) {
  if (!m_loginValues.contains(key) || Fails("login.value")) return E_FAIL;
  return Buffer::Create(LoginValue(key)).HandOut(value);
}

STDMETHODIMP Account::GetConfigData(DWORD item, IZQData** data) {
  if (!serverConfig.contains(item) || Fails("config.item")) return E_FAIL;
  return serverConfig[item].HandOut(data);
}

STDMETHODIMP Account::GetConfig(DWORD type, DWORD id, IZQData** data) {
  const auto xml = xmlConfig.find({type, id});
  if (xml == xmlConfig.end() || Fails("config.xml")) return E_FAIL;
  return Bag::Create().SetBytes("CommonServerConfig_bufContent", xml->second).HandOut(data);
}

Bag MakeSwitches(const std::map<CZQStringW, CZQStringW>& values) {
  const Array items = Array::Create();
  for (const auto& [id, value] : values) {
    items.Append(Bag::Create().Set("id", id).Set("value", value));
  }
  return Bag::Create().Set("Item", items);
}

}  // namespace devhost

using devhost::Account;
using devhost::The;

DWORD Util::Contact::GetSelfUin() { return devhost::Host::Current().Options().user; }

BOOL Util::Contact::IsOnline(DWORD uin) { return uin != GetSelfUin() || The<Account>().IsOnline(); }

ContactStatus Util::Contact::GetStatus(DWORD uin) {
  return uin == GetSelfUin() ? The<Account>().Status() : ContactStatus::Online;
}

CZQStringW Util::Contact::GetNickname(DWORD uin) {
  switch (uin) {
    case devhost::kAlice:
      return L"Alice";
    case devhost::kBob:
      return L"Bob";
    case devhost::kCarol:
      return L"Carol";
    default:
      return std::to_wstring(uin);
  }
}

CZQStringW Util::Contact::GetPublicName(DWORD uin) { return GetNickname(uin); }

BOOL Util::Misc::IsRichServerControlBitOn(DWORD bit, BOOL fallback) {
  return The<Account>().controlBits.contains(bit) || fallback;
}

CZQStringW Util::Misc::Get32ByteValueAddedSign() {
  return Encode::Encode16(The<Account>().LoginValue(Account::kSignatureKey));
}

void Util::URL::GetSignFmt(CFmtString& format) {
  format.PropertyDWord(L"UIN", Contact::GetSelfUin());
  format.PropertyStr(L"SIGN", Misc::Get32ByteValueAddedSign());
}
