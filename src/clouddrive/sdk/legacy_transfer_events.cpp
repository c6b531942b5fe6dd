#include "clouddrive/sdk/legacy_transfer_events.h"

#include <span>

#include "clouddrive/sdk/sdk_client.h"
#include "frame/hostsdk/json.h"
#include "frame/hostsdk/log.h"

namespace {

// A wide number is written as two members: its low half, and its high half with an "H" appended.
enum Kind { kNumber, kWideNumber, kText };

struct Member {
  const char* name;
  Kind kind;
};

constexpr Member kCommonMembers[] = {
    {"EventType", kNumber}, {"LocalID", kNumber}, {"Path", kText}, {"FileSize", kWideNumber}};
constexpr Member kSignFinished[] = {
    {"ErrorCode", kNumber}, {"Step", kNumber}, {"Md5", kText}, {"SHA", kText}, {"SHA3", kText}};
constexpr Member kSignProgress[] = {{"Processed", kWideNumber}};
constexpr Member kUploadFinished[] = {
    {"ErrorCode", kNumber}, {"Step", kNumber},   {"FileIndex", kNumber}, {"SHA", kText},
    {"OCServer", kText},    {"OCPort", kNumber}, {"SvrKey", kText}};
constexpr Member kUploadProgress[] = {{"FileIndex", kNumber},
                                      {"OCServer", kText},
                                      {"OCPort", kNumber},
                                      {"SvrKey", kText},
                                      {"Processed", kWideNumber}};

uint64_t NumberOf(ILegacyTransferEvent& event, LPCSTR property) {
  uint64_t value = 0;
  event.GetNumber(property, &value);
  return value;
}

int IntOf(ILegacyTransferEvent& event, LPCSTR property) {
  return static_cast<int>(NumberOf(event, property));
}

std::optional<CZQStringW> TextOf(ILegacyTransferEvent& event, LPCSTR property) {
  CZQBSTR text;
  if (FAILED(event.GetText(property, text.Put()))) return std::nullopt;
  return text;
}

void AddMembers(Json::Value& json, ILegacyTransferEvent& event, std::span<const Member> members) {
  for (const auto& [name, kind] : members) {
    if (kind == kText) {
      json[name] = JsonText(TextOf(event, name).value_or(L""));
      continue;
    }
    const uint64_t value = NumberOf(event, name);
    json[name] = static_cast<Json::UInt>(value);
    if (kind == kWideNumber) json[std::string(name) + "H"] = static_cast<Json::UInt>(value >> 32);
  }
}

Json::Value TransferJson(ILegacyTransferEvent& event, std::span<const Member> members) {
  Json::Value json;
  AddMembers(json, event, kCommonMembers);
  AddMembers(json, event, members);
  return json;
}

Json::Value NoticeJson(ILegacyTransferEvent& event) {
  Json::Value json;
  json["ErrorCode"] = IntOf(event, "ErrorCode");
  json["EventType"] = IntOf(event, "EventType");
  json["LocalId"] = IntOf(event, "LocalID");
  if (const auto text = TextOf(event, "testx"); text && !text->IsEmpty()) {
    json["testx"] = JsonText(*text);
  }
  if (const auto userData = TextOf(event, "UserData")) json["UserData"] = JsonText(*userData);
  return json;
}

Json::Value JsonOf(VrxEvent type, ILegacyTransferEvent& event) {
  switch (type) {
    case VrxEvent::SignFinished:
      LogError(kCloudSdkLog, L"FileSignCallBack bsPath:%s", TextOf(event, "Path").value_or(L""));
      return TransferJson(event, kSignFinished);
    case VrxEvent::SignProgress:
      return TransferJson(event, kSignProgress);
    case VrxEvent::UploadFinished:
      return TransferJson(event, kUploadFinished);
    case VrxEvent::UploadProgress:
      return TransferJson(event, kUploadProgress);
    case VrxEvent::LegacyResult:
    case VrxEvent::LegacyNotice:
      return NoticeJson(event);
  }
  return {};
}

}  // namespace

std::optional<TransferEvent> TranslateLegacyEvent(ILegacyTransferEvent& event) {
  const VrxEvent type{IntOf(event, "EventType")};
  const Json::Value json = JsonOf(type, event);
  if (json.isNull()) return std::nullopt;
  return TransferEvent{type, IntOf(event, "LocalID"), WriteJson(json)};
}
