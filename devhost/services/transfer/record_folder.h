// Records that last between runs: a folder with a small JSON file for each. Clients that run side
// by side on one home therefore never overwrite each other's.
#pragma once

#include <json/value.h>

#include <filesystem>
#include <map>

#include "host/strings.h"

namespace devhost {

class RecordFolder {
 public:
  explicit RecordFolder(std::filesystem::path folder) : m_folder(std::move(folder)) {}

  // By name. A file that is no JSON object is passed over.
  std::map<CZQStringW, Json::Value> Load() const;
  bool Save(const CZQStringW& name, const Json::Value& record) const;
  void Remove(const CZQStringW& name) const;

 private:
  std::filesystem::path PathOf(const CZQStringW& name) const;

  const std::filesystem::path m_folder;
};

// A record's members. One that is absent or of another type reads as empty.
CZQStringW TextOf(const Json::Value& member);
uint64_t NumberOf(const Json::Value& member);
std::string BytesOf(const Json::Value& member);

Json::Value TextMember(const CZQStringW& text);
Json::Value BytesMember(const std::string& bytes);

}  // namespace devhost
