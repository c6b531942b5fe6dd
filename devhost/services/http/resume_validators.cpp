#include "devhost/services/http/resume_validators.h"

#include <algorithm>

#include "devhost/host.h"
#include "devhost/libs/hash.h"

namespace devhost {
namespace {

// One record for each working file, named for its path as Windows compares paths.
CZQStringW NameOf(const std::filesystem::path& file) {
  std::wstring path = std::filesystem::absolute(file).lexically_normal().native();
  CharLowerBuffW(path.data(), static_cast<DWORD>(path.size()));
  return Util::Encode::Encode16(Hash(Hash::Sha1).Add(Util::Convert::Utf8FromWS(path)).Finish());
}

bool IsHeaderValue(const CZQStringW& text) {
  return std::ranges::none_of(text.View(), [](wchar_t c) { return c < L' ' || c == 0x7f; });
}

}  // namespace

ResumeValidators::ResumeValidators() : m_records(Host::Current().UserFolder(L"http")) {}

std::optional<ResumeValidator> ResumeValidators::Find(const std::filesystem::path& file) const {
  const auto records = m_records.Load();
  const auto found = records.find(NameOf(file));
  if (found == records.end()) return std::nullopt;
  const Json::Value& record = found->second;
  ResumeValidator validator{TextOf(record["url"]), TextOf(record["etag"]),
                            TextOf(record["lastModified"])};
  if (validator.Condition().IsEmpty() || !IsHeaderValue(validator.Condition())) return std::nullopt;
  return validator;
}

void ResumeValidators::Keep(const std::filesystem::path& file,
                            const ResumeValidator& validator) const {
  if (validator.Condition().IsEmpty() || !IsHeaderValue(validator.etag) ||
      !IsHeaderValue(validator.lastModified)) {
    return Forget(file);
  }
  Json::Value record;
  record["url"] = TextMember(validator.url);
  record["etag"] = TextMember(validator.etag);
  record["lastModified"] = TextMember(validator.lastModified);
  if (!m_records.Save(NameOf(file), record)) Forget(file);
}

void ResumeValidators::Forget(const std::filesystem::path& file) const {
  m_records.Remove(NameOf(file));
}

}  // namespace devhost
