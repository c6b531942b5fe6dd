/*
 * Keeps each JSON record in a file of its own and converts record members to and from the
 * program's types. Save and Remove find the file through PathOf, and Load gets the name back from
 * the file's stem.
 */
#include "devhost/services/transfer/record_folder.h"

#include <json/reader.h>
#include <json/writer.h>

#include <charconv>

#include "devhost/libs/file_system.h"

namespace devhost {
namespace {

constexpr wchar_t kSuffix[] = L".json";

}  // namespace

std::map<CZQStringW, Json::Value> RecordFolder::Load() const {
  std::map<CZQStringW, Json::Value> records;
  // With an error code, a folder that cannot be opened gives an empty map instead of an exception.
  std::error_code none;
  for (const auto& entry : std::filesystem::directory_iterator(m_folder, none)) {
    if (entry.path().extension() != kSuffix) continue;
    Json::Value record;
    const bool parsed = Json::Reader().parse(ReadWholeFile(entry.path()).value_or(""), record);
    if (parsed && record.isObject()) records[entry.path().stem().native()] = record;
  }
  return records;
}

bool RecordFolder::Save(const CZQStringW& name, const Json::Value& record) const {
  return SaveWholeFile(PathOf(name), record.toStyledString());
}

void RecordFolder::Remove(const CZQStringW& name) const { ::DeleteFileW(PathOf(name).c_str()); }

std::filesystem::path RecordFolder::PathOf(const CZQStringW& name) const {
  return m_folder / (name + kSuffix).View();
}

CZQStringW TextOf(const Json::Value& member) {
  return member.isString() ? Util::Convert::Utf8ToWS(member.asString()) : CZQStringW();
}

// A negative number or a number in quotes is no UInt64 and reads as 0 too.
uint64_t NumberOf(const Json::Value& member) { return member.isUInt64() ? member.asUInt64() : 0; }

std::string BytesOf(const Json::Value& member) {
  const std::string hex = member.isString() ? member.asString() : "";
  std::string bytes;
  // Takes two digits at a time: "4a6f" gives the bytes 4A and 6F. A single digit left at the end
  // is dropped, and a pair that does not start with a hex digit gives a zero byte.
  for (size_t at = 0; at + 1 < hex.size(); at += 2) {
    unsigned char byte = 0;
    std::from_chars(&hex[at], &hex[at + 2], byte, 16);
    bytes.push_back(static_cast<char>(byte));
  }
  return bytes;
}

Json::Value TextMember(const CZQStringW& text) { return Util::Convert::Utf8FromWS(text); }

Json::Value BytesMember(const std::string& bytes) {
  return TextMember(Util::Encode::Encode16(bytes));
}

}  // namespace devhost
