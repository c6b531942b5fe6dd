#include "groupfile/transfer/https_switch.h"

#include "frame/hostsdk/host_access.h"
#include "frame/hostsdk/log.h"
#include "host/account.h"

namespace {

constexpr DWORD kHttpsConfigType = 14;
constexpr DWORD kHttpsConfigId = 12;
constexpr wchar_t kByteOrderMark = 0xFEFF;

// Null when the item is missing or is no XML.
Bag GetServerConfig(DWORD type, DWORD id) {
  Bag item;
  if (const auto service = GetHostService<IZQCommonServerConfig>()) {
    service->GetConfig(type, id, item.Put());
  }
  const Buffer content = item.GetBuffer("CommonServerConfig_bufContent");
  if (!content) return {};
  CZQStringW xml = content.Text();
  if (xml.View().starts_with(kByteOrderMark)) xml = xml.Mid(1);
  const Bag config = Bag::Create();
  return config && Util::Convert::ConvertXMLStrToZQData(xml, config) ? config : Bag();
}

Bag FirstEntry(const Bag& parent, LPCSTR name, LPCWSTR logTag) {
  const Array entries = parent.GetArray(name);
  const Bag first = entries.BagAt(0);
  if (!first) {
    LogInfo(logTag, L"GHttpsSupportConfig cann't find %hs %s", name, entries ? L"field" : L"Array");
  }
  return first;
}

int64_t NumberOf(const Bag& entry, LPCSTR key) {
  int64_t number = 0;
  Util::Convert::StringToInt64(entry.GetString(key), number);
  return number;
}

}  // namespace

bool IsSupportHttps(LPCSTR kind, LPCWSTR logTag) {
  const Bag config = GetServerConfig(kHttpsConfigType, kHttpsConfigId);
  if (!config) {
    LogInfo(logTag, L"GHttpsSupportConfig faild");
    return false;
  }
  const Bag switches = FirstEntry(config, "HttpsSupport", logTag);
  const Bag entry = switches ? FirstEntry(switches, kind, logTag) : Bag();
  if (!entry) return false;

  const int64_t self = Util::Contact::GetSelfUin();
  const bool on = NumberOf(entry, "enable") == 1 && NumberOf(entry, "beginUin") <= self &&
                  self <= NumberOf(entry, "endUin");
  LogInfo(logTag, L"IsSupportHttps b%hs is %d", kind, on);
  return on;
}
