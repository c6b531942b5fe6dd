// The logged-in user: status, login values, and what the server has configured.
#pragma once

#include <set>

#include "devhost/host.h"
#include "host/account.h"
#include "host/bag.h"

namespace devhost {

class HOST_API Account : public Service<IZQLoginInfo, IZQServerConfig, IZQCommonServerConfig> {
 public:
  static constexpr char kSignatureKey[] = "buf32ByteValueAddedSignature";
  static constexpr char kSessionKey[] = "bufKeyrin2SKey";

  Account();

  // As a strict host answers it: away is not online.
  bool IsOnline() const { return m_status == ContactStatus::Online; }
  ContactStatus Status() const { return m_status; }
  // Whether the network serves the user; it does while away.
  bool IsConnected() const { return m_status != ContactStatus::Offline; }
  // Each tells the status extensions.
  void SetOnline(bool online);
  void SetStatus(ContactStatus status);

  // Made afresh for each run, and known to the log as secrets.
  std::string LoginValue(const std::string& key) const { return m_loginValues.at(key); }

  std::map<DWORD, Bag> serverConfig;
  std::map<std::pair<DWORD, DWORD>, std::string> xmlConfig;  // By type and id.
  std::set<DWORD> controlBits;

  STDMETHODIMP GetBuffer(LPCSTR key, IZQBuffer** value) override;
  STDMETHODIMP GetConfigData(DWORD item, IZQData** data) override;
  STDMETHODIMP GetConfig(DWORD type, DWORD id, IZQData** data) override;

 private:
  ContactStatus m_status = ContactStatus::Online;
  std::map<std::string, std::string> m_loginValues;
};

// A configuration item of the usual shape: an "Item" list of {"id", "value"}.
HOST_API Bag MakeSwitches(const std::map<CZQStringW, CZQStringW>& values);

}  // namespace devhost
