#include "frame/hostsdk/working_file_ownership.h"

#include <charconv>
#include <vector>

#include "frame/hostsdk/handles.h"
#include "frame/hostsdk/paths.h"
#include "host/file_system.h"

namespace {

constexpr wchar_t kRecordExt[] = L".origin";
// The first line of every record of ours. A record of any other form is not ours.
constexpr char kSignature[] = "Stashbay working file 2";
constexpr DWORD kLongestRecord = 16 * 1024;
// Far more numbered working names than one target is ever given.
constexpr UINT kMostNames = 1000;

// Which file it is, whatever it is named now.
struct FileId {
  DWORD volume = 0;
  DWORD high = 0;
  DWORD low = 0;
  uint64_t created = 0;  // UTC, in the units of a FILETIME.
  uint64_t written = 0;  // Not recorded: a volume that keeps no creation times gives this instead.
};

struct Record {
  CZQStringW target;  // The target's name.
  WorkingFileOrigin origin;
  FileId id;
};

uint64_t Ticks(const FILETIME& time) {
  return uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime;
}

CZQStringW Plain(const CZQStringW& path) { return FS::ConvertToPureFile(MakeOSRootPath(path)); }
CZQStringW RecordPath(const CZQStringW& file) { return Plain(file + kRecordExt); }

std::optional<FileId> IdOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information = {};
  if (!GetFileInformationByHandle(file, &information)) return std::nullopt;
  return FileId{information.dwVolumeSerialNumber, information.nFileIndexHigh,
                information.nFileIndexLow, Ticks(information.ftCreationTime),
                Ticks(information.ftLastWriteTime)};
}

std::optional<FileId> IdOf(const CZQStringW& path) {
  if (path.IsEmpty()) return std::nullopt;
  const UniqueHandle file(
      OrNull(CreateFileW(Plain(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr)));
  return file ? IdOf(file.get()) : std::nullopt;
}

// A replaced file is another file, even under a number that its volume has given again.
bool Names(const Record& record, const std::optional<FileId>& there) {
  if (!there) return false;
  const FileId& id = record.id;
  const bool timeUnknown = there->created == there->written;
  return there->volume == id.volume && there->high == id.high && there->low == id.low &&
         (timeUnknown || there->created == id.created);
}

std::string Text(const Record& record) {
  const FileId& id = record.id;
  return std::string(kSignature) + '\n' + Util::Convert::Utf8FromWS(record.target) + '\n' +
         Util::Convert::Utf8FromWS(record.origin.url) + '\n' + std::to_string(record.origin.total) +
         '\n' +
         Util::Convert::Utf8FromWS(
             CZQStringW::Format(L"%08lx-%08lx-%08lx", id.volume, id.high, id.low)) +
         '\n' + std::to_string(id.created) + '\n';
}

// Each a line of one field, none empty; "0" is the only number that begins with a 0.
std::optional<uint64_t> Number(std::string_view text) {
  if (text.empty() || text.size() > 20 || (text.size() > 1 && text.front() == '0')) return {};
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return {};
  return value;
}

std::optional<Record> Parse(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t end = 0; (end = text.find('\n')) != text.npos; text.remove_prefix(end + 1)) {
    lines.push_back(text.substr(0, end));
  }
  if (!text.empty() || lines.size() != 6 || lines[0] != kSignature) return {};
  if (std::ranges::any_of(lines, [](std::string_view line) {
        return line.empty() || line.find('\r') != line.npos;
      })) {
    return {};
  }
  const auto total = Number(lines[3]);
  const auto created = Number(lines[5]);
  DWORD volume = 0, high = 0, low = 0;
  const std::string id(lines[4]);
  if (!total || !created || id.size() != 26 ||
      sscanf(id.c_str(), "%8lx-%8lx-%8lx", &volume, &high, &low) != 3) {
    return {};
  }
  return Record{Util::Convert::Utf8ToWS(lines[1]),
                {Util::Convert::Utf8ToWS(lines[2]), *total},
                {volume, high, low, *created}};
}

// Only what this file writes, byte for byte: any other text there is not ours.
std::optional<Record> ReadRecord(const CZQStringW& file) {
  const UniqueHandle handle(OrNull(CreateFileW(RecordPath(file), GENERIC_READ, FILE_SHARE_READ,
                                               nullptr, OPEN_EXISTING, 0, nullptr)));
  std::string text(kLongestRecord, '\0');
  DWORD read = 0;
  if (!handle || !ReadFile(handle.get(), text.data(), kLongestRecord, &read, nullptr) ||
      read == kLongestRecord) {
    return {};
  }
  text.resize(read);
  auto record = Parse(text);
  if (!record || Text(*record) != text) return {};
  return record;
}

// Whole or not at all: written under a free name of its own, then moved into place.
bool WriteRecord(const CZQStringW& file, const Record& record) {
  if (record.target.IsEmpty() || record.origin.url.IsEmpty()) return false;
  const std::string text = Text(record);
  if (!Parse(text)) return false;  // A field that would not read back as it stands.
  const TargetClaim scratch = TargetClaim::TakeFree(MakeOSRootPath(file + kRecordExt + L".new"));
  if (!scratch) return false;
  const CZQStringW written = Plain(scratch.Path());
  bool whole = false;
  if (const UniqueHandle handle(
          OrNull(CreateFileW(written, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr)));
      handle) {
    DWORD count = 0;
    whole =
        WriteFile(handle.get(), text.data(), static_cast<DWORD>(text.size()), &count, nullptr) &&
        count == text.size() && FlushFileBuffers(handle.get());
  } else {
    return false;
  }
  if (whole && FS::RenameFile(written, RecordPath(file))) return true;
  ::DeleteFileW(written);
  return false;
}

bool IsSameName(const CZQStringW& a, const CZQStringW& b) {
  return CompareStringOrdinal(a, a.GetLength(), b, b.GetLength(), TRUE) == CSTR_EQUAL;
}

CZQStringW NameOf(const CZQStringW& target) { return Util::FS::GetFileName(target); }

bool CanGoOn(const Record& record, const CZQStringW& target, const WorkingFileOrigin& origin) {
  return IsSameName(record.target, NameOf(target)) && record.origin.url == origin.url &&
         record.origin.total != 0 && (origin.total == 0 || origin.total == record.origin.total);
}

CZQStringW NumberedName(const CZQStringW& first, UINT number) {
  if (number == 0) return first;
  const CZQStringW stem = Util::FS::GetParentFolder(first) + Util::FS::GetFilePrefix(first);
  return CZQStringW::Format(L"%s(%u)%s", stem, number, first.Mid(stem.GetLength()));
}

enum class Place { Free, Resumable, Ours, NotOurs };

// `name` is where the writer moves the file that it has finished, when that is not the file.
Place Judge(const CZQStringW& target, const CZQStringW& name, const CZQStringW& file,
            const WorkingFileOrigin& origin) {
  const bool moves = name != file;
  const auto record = ReadRecord(file);
  if (!record) {
    const bool taken =
        IsOnDisk(Plain(file)) || IsOnDisk(RecordPath(file)) || (moves && IsOnDisk(Plain(name)));
    return taken ? Place::NotOurs : Place::Free;
  }
  if (!IsSameName(record->target, NameOf(target))) return Place::NotOurs;
  const auto there = IdOf(file);
  if (there && Names(*record, there) && (!moves || !IsOnDisk(Plain(name)))) {
    return CanGoOn(*record, target, origin) ? Place::Resumable : Place::Ours;
  }
  // Ours to delete: at most the record, and what it names.
  return Place::Ours;
}

}  // namespace

ClaimedWorkingFile ClaimWorkingFile(const CZQStringW& target, const WorkingNames& names,
                                    const WorkingFileOrigin& origin) {
  // Held until the search ends, so that no other download takes what was passed over.
  std::vector<ClaimedWorkingFile> passed;
  ClaimedWorkingFile chosen;
  bool resumable = false;
  for (UINT number = 0; number < kMostNames && (number == 0 || names.numbered); ++number) {
    const CZQStringW name = NumberedName(names.first, number);
    ClaimedWorkingFile candidate{TargetClaim::Take(name), {}};
    candidate.file =
        names.appended.IsEmpty() ? candidate.name : TargetClaim::Take(name + names.appended);
    if (!candidate.name || !candidate.file) {
      passed.push_back(std::move(candidate));
      continue;
    }
    const CZQStringW file = candidate.file.Path();
    Place place = Judge(target, name, file, origin);
    if (place == Place::Resumable && resumable) place = Place::Ours;
    if (place == Place::Ours) {
      DeleteOwnWorkingFile(file, name);
      place = Judge(target, name, file, origin);
    }
    if (place == Place::Resumable) {
      if (chosen) passed.push_back(std::exchange(chosen, {}));
      chosen = std::move(candidate);
      resumable = true;
    } else if (place == Place::Free && !chosen) {
      chosen = std::move(candidate);
    } else {
      passed.push_back(std::move(candidate));
    }
    // Past a free name, no download of ours has gone: each took the first that was free.
    if (place == Place::Free) break;
  }
  return chosen;
}

std::optional<BegunWorkingFile> BeginWorkingFile(const CZQStringW& target, const CZQStringW& file,
                                                 const WorkingFileOrigin& origin) {
  if (const auto record = ReadRecord(file)) {
    if (Names(*record, IdOf(file)) && CanGoOn(*record, target, origin)) {
      return BegunWorkingFile{record->origin, true};
    }
    DeleteOwnWorkingFile(file);
  }
  if (IsOnDisk(Plain(file)) || IsOnDisk(RecordPath(file))) return std::nullopt;
  std::optional<FileId> id;
  if (const UniqueHandle made(OrNull(CreateFileW(Plain(file), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr)));
      made) {
    id = IdOf(made.get());
  } else {
    return std::nullopt;
  }
  if (id && WriteRecord(file, {NameOf(target), origin, *id})) return BegunWorkingFile{origin};
  ::DeleteFileW(Plain(file));  // Empty and made just now: ours without a record.
  return std::nullopt;
}

void RecordTotal(const CZQStringW& file, uint64_t total) {
  auto record = ReadRecord(file);
  if (!record || !Names(*record, IdOf(file)) || record->origin.total == total) return;
  record->origin.total = total;
  WriteRecord(file, *record);
}

void DeleteOwnWorkingFile(const CZQStringW& file, const CZQStringW& movedTo) {
  const auto record = ReadRecord(file);
  if (!record) return;
  bool gone = true;
  for (const CZQStringW& path : {file, movedTo}) {
    if (Names(*record, IdOf(path))) gone = DeleteFileUnderOSRoot(path) && gone;
  }
  // Kept while a file that it names is still there, so that a later start knows that file as ours.
  if (gone) ::DeleteFileW(RecordPath(file));
}

void ForgetRecord(const CZQStringW& file) {
  if (ReadRecord(file)) ::DeleteFileW(RecordPath(file));
}
