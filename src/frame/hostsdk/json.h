// JSON from pages, servers and the cloud SDK. Nothing here throws, whatever the text.
#pragma once

#include <json/json.h>

#include <optional>
#include <string_view>

#include "host/strings.h"

// Nothing for a text that is not JSON. Any value is accepted as the root.
std::optional<Json::Value> ParseJson(std::string_view utf8);
std::optional<Json::Value> ParseJson(const CZQStringW& text);

// On one line, ended by a line feed.
CZQStringW WriteJson(const Json::Value& value);
Json::Value JsonText(std::wstring_view text);

// The null value when `object` is no object or lacks the member.
const Json::Value& JsonMember(const Json::Value& object, std::string_view key);

// A value of another type, or out of range, reads as empty or 0.
CZQStringW JsonAsString(const Json::Value& value);
int64_t JsonAsInt64(const Json::Value& value);

// Nothing unless the member is a string: pages write their numbers as texts. A string that is no
// number reads as 0.
std::optional<CZQStringW> GetJsonStringMember(const Json::Value& object, std::string_view key);
std::optional<int32_t> GetJsonIntMember(const Json::Value& object, std::string_view key);
std::optional<int64_t> GetJsonInt64Member(const Json::Value& object, std::string_view key);
