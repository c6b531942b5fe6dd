#include "downloads/working_file_origin.h"

#include <optional>
#include <vector>

#include "frame/hostsdk/handles.h"
#include "frame/hostsdk/paths.h"

namespace {

constexpr wchar_t kRecordExt[] = L".origin";
constexpr DWORD kLongestRecord = 64 * 1024;

// The record is a line for each value.
bool IsOneLine(std::wstring_view text) { return text.find_first_of(L"\r\n") == text.npos; }

CZQStringW RecordPath(const CZQStringW& workingFile) {
  return FS::ConvertToPureFile(MakeOSRootPath(workingFile + kRecordExt));
}

std::optional<WorkingFileOrigin> ReadOrigin(const CZQStringW& workingFile) {
  const UniqueHandle file(OrNull(CreateFileW(RecordPath(workingFile), GENERIC_READ, FILE_SHARE_READ,
                                             nullptr, OPEN_EXISTING, 0, nullptr)));
  std::string text(kLongestRecord, '\0');
  DWORD read = 0;
  if (!file || !ReadFile(file.get(), text.data(), kLongestRecord, &read, nullptr)) return {};
  text.resize(read);
  const size_t lineEnd = text.find('\n');
  if (lineEnd == std::string::npos) return {};
  WorkingFileOrigin origin{Util::Convert::Utf8ToWS(text.substr(0, lineEnd)),
                           Util::Convert::Utf8ToWS(text.substr(lineEnd + 1))};
  if (!IsOneLine(origin.url) || !IsOneLine(origin.validator)) return {};
  return origin;
}

bool WriteOrigin(const CZQStringW& workingFile, const WorkingFileOrigin& origin) {
  const std::string text =
      Util::Convert::Utf8FromWS(origin.url) + '\n' + Util::Convert::Utf8FromWS(origin.validator);
  const UniqueHandle file(OrNull(
      CreateFileW(RecordPath(workingFile), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr)));
  DWORD written = 0;
  return file &&
         WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

}  // namespace

CZQStringW SizeValidator(uint64_t size) { return CZQStringW::Format(L"%I64u", size); }

uint64_t SizeOf(const WorkingFileOrigin& origin) {
  return _wcstoui64(origin.validator, nullptr, 10);
}

CZQStringW ResumableValidator(const CZQStringW& workingFile, const CZQStringW& url) {
  const auto origin = ReadOrigin(workingFile);
  const bool resumable = origin && origin->url == url && IsOnDisk(MakeOSRootPath(workingFile));
  return resumable ? origin->validator : CZQStringW();
}

bool IsFreeOrOurs(const CZQStringW& workingFile) {
  return ReadOrigin(workingFile) ||
         (!IsOnDisk(MakeOSRootPath(workingFile)) && !IsOnDisk(RecordPath(workingFile)));
}

TargetClaim ClaimWorkingName(const CZQStringW& workingFile) {
  // Held until the search ends, so that none is found again.
  std::vector<TargetClaim> passedOver;
  TargetClaim claim = TargetClaim::Take(workingFile);
  if (!claim) claim = TargetClaim::TakeFree(workingFile);
  while (claim && !IsFreeOrOurs(claim.Path())) {
    passedOver.push_back(std::exchange(claim, TargetClaim::TakeFree(workingFile)));
  }
  return claim;
}

void KeepOnlyResumable(const CZQStringW& workingFile, const WorkingFileOrigin& origin) {
  if (ResumableValidator(workingFile, origin.url) != origin.validator &&
      IsFreeOrOurs(workingFile)) {
    DeleteWorkingFile(workingFile);
  }
}

void RecordOrigin(const CZQStringW& workingFile, const WorkingFileOrigin& origin) {
  if (IsOnDisk(RecordPath(workingFile)) && !ReadOrigin(workingFile))
    return;  // Not ours to replace.
  if (origin.validator.IsEmpty() || !IsOneLine(origin.url) || !IsOneLine(origin.validator) ||
      !WriteOrigin(workingFile, origin)) {
    ForgetOrigin(workingFile);
  }
}

void ForgetOrigin(const CZQStringW& workingFile) {
  if (ReadOrigin(workingFile)) DeleteFileW(RecordPath(workingFile));
}

void DeleteWorkingFile(const CZQStringW& workingFile) {
  DeleteFileUnderOSRoot(workingFile);
  ForgetOrigin(workingFile);
}
