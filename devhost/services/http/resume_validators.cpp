#include "devhost/services/http/resume_validators.h"

#include <algorithm>

#include "devhost/host.h"
#include "devhost/libs/hash.h"

namespace devhost {
namespace {

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};

// The file system's own name for a file or folder that exists: its long names, whatever short
// name or case the path used.
std::optional<std::wstring> FinalPathOf(const std::filesystem::path& path) {
  const HANDLE opened =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::unique_ptr<void, HandleCloser> file(opened);
  constexpr DWORD kForm = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
  const DWORD room = GetFinalPathNameByHandleW(file.get(), nullptr, 0, kForm);
  std::wstring final(room, L'\0');
  const DWORD length = room ? GetFinalPathNameByHandleW(file.get(), final.data(), room, kForm) : 0;
  if (length == 0 || length >= room) return std::nullopt;
  final.resize(length);
  constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
  return final.starts_with(kLongPrefix) ? final.substr(kLongPrefix.size()) : final;
}

// The longest part that exists as the file system names it, and the rest as it stands: so every
// spelling of one working file finds its record, as every spelling of a target finds its claim.
std::wstring ResolvedPath(const std::filesystem::path& file) {
  const std::filesystem::path full = std::filesystem::absolute(file).lexically_normal();
  std::filesystem::path rest;
  for (std::filesystem::path part = full; part.has_relative_path(); part = part.parent_path()) {
    if (const auto final = FinalPathOf(part)) {
      return rest.empty() ? *final : (std::filesystem::path(*final) / rest).native();
    }
    rest = rest.empty() ? part.filename() : part.filename() / rest;
  }
  return full.native();
}

// One record for each working file, named for its path as Windows compares paths.
CZQStringW NameOf(const std::filesystem::path& file) {
  std::wstring path = ResolvedPath(file);
  CharLowerBuffW(path.data(), static_cast<DWORD>(path.size()));
  return Util::Encode::Encode16(Hash(Hash::Sha1).Add(Util::Convert::Utf8FromWS(path)).Finish());
}

bool IsHeaderValue(const CZQStringW& text) {
  return std::ranges::none_of(text.View(), [](wchar_t c) { return c < L' ' || c == 0x7f; });
}

// Quoted, with no quote inside: one cut short, as a client may cut a long header, is none.
bool IsWholeTag(std::wstring_view tag) {
  if (tag.starts_with(L"W/")) tag.remove_prefix(2);
  return tag.size() >= 2 && tag.front() == L'"' && tag.back() == L'"' &&
         tag.substr(1, tag.size() - 2).find(L'"') == std::wstring_view::npos;
}

// One that no request could carry, that names no version, or against which no range could be
// checked, is none.
bool IsUsable(const ResumeValidator& validator) {
  return !validator.Condition().IsEmpty() && validator.total > 0 &&
         !validator.answeredFrom.IsEmpty() && IsHeaderValue(validator.etag) &&
         IsHeaderValue(validator.lastModified) &&
         (validator.etag.IsEmpty() || IsWholeTag(validator.etag));
}

}  // namespace

ResumeValidators::ResumeValidators() : m_records(Host::Current().UserFolder(L"http")) {}

std::optional<ResumeValidator> ResumeValidators::Find(const std::filesystem::path& file) const {
  const auto records = m_records.Load();
  const auto found = records.find(NameOf(file));
  if (found == records.end()) return std::nullopt;
  const Json::Value& record = found->second;
  const ResumeValidator validator{TextOf(record["url"]), TextOf(record["answeredFrom"]),
                                  NumberOf(record["total"]), TextOf(record["etag"]),
                                  TextOf(record["lastModified"])};
  return IsUsable(validator) ? std::optional(validator) : std::nullopt;
}

void ResumeValidators::Keep(const std::filesystem::path& file,
                            const std::optional<ResumeValidator>& validator) const {
  if (!validator || !IsUsable(*validator)) return Forget(file);
  Json::Value record;
  record["url"] = TextMember(validator->url);
  record["answeredFrom"] = TextMember(validator->answeredFrom);
  record["total"] = Json::UInt64(validator->total);
  record["etag"] = TextMember(validator->etag);
  record["lastModified"] = TextMember(validator->lastModified);
  if (!m_records.Save(NameOf(file), record)) Forget(file);
}

void ResumeValidators::Forget(const std::filesystem::path& file) const {
  m_records.Remove(NameOf(file));
}

}  // namespace devhost
