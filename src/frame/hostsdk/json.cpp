#include "frame/hostsdk/json.h"

namespace {

template <class Number>
std::optional<Number> NumberInText(const Json::Value& object, std::string_view key,
                                   BOOL (*parse)(std::wstring_view, Number&)) {
  const auto text = GetJsonStringMember(object, key);
  if (!text) return std::nullopt;
  Number number = 0;
  parse(*text, number);
  return number;
}

}  // namespace

std::optional<Json::Value> ParseJson(std::string_view utf8) {
  try {
    Json::Value root;
    if (Json::Reader().parse(utf8.data(), utf8.data() + utf8.size(), root, false)) return root;
    return std::nullopt;
  } catch (const Json::Exception&) {
    return std::nullopt;  // This is how the reader refuses deep nesting.
  }
}

std::optional<Json::Value> ParseJson(const CZQStringW& text) {
  return ParseJson(Util::Convert::Utf8FromWS(text));
}

CZQStringW WriteJson(const Json::Value& value) {
  return Util::Convert::Utf8ToWS(Json::FastWriter().write(value));
}

Json::Value JsonText(std::wstring_view text) { return Util::Convert::Utf8FromWS(text); }

const Json::Value& JsonMember(const Json::Value& object, std::string_view key) {
  const Json::Value* member =
      object.isObject() ? object.find(key.data(), key.data() + key.size()) : nullptr;
  return member ? *member : Json::Value::nullSingleton();
}

CZQStringW JsonAsString(const Json::Value& value) {
  return value.isString() ? Util::Convert::Utf8ToWS(value.asString()) : CZQStringW();
}

int64_t JsonAsInt64(const Json::Value& value) { return value.isInt64() ? value.asInt64() : 0; }

std::optional<CZQStringW> GetJsonStringMember(const Json::Value& object, std::string_view key) {
  const Json::Value& member = JsonMember(object, key);
  if (!member.isString()) return std::nullopt;
  return JsonAsString(member);
}

std::optional<int32_t> GetJsonIntMember(const Json::Value& object, std::string_view key) {
  return NumberInText(object, key, Util::Convert::StringToInt);
}

std::optional<int64_t> GetJsonInt64Member(const Json::Value& object, std::string_view key) {
  return NumberInText(object, key, Util::Convert::StringToInt64);
}
