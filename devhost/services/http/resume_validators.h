// What the client knows of the version of the file that each of its working files holds the head
// of. It lasts between runs, so that a killed download goes on only from the same version.
#pragma once

#include <filesystem>
#include <optional>

#include "devhost/services/transfer/record_folder.h"

namespace devhost {

struct ResumeValidator {
  CZQStringW url;           // As it was asked for.
  CZQStringW answeredFrom;  // Where the first answer came from, after its redirects.
  uint64_t total = 0;       // The whole file's size, as the first answer gave it.
  CZQStringW etag;          // Empty when the server gave none; so is the date.
  CZQStringW lastModified;  // Only a date that is a strong validator.

  // What If-Range asks for: the entity tag, else the date. A weak tag stands for a meaning, not
  // for the bytes, so a range under it may be of other bytes; nor is a date asked for beside it.
  CZQStringW Condition() const {
    if (etag.IsEmpty()) return lastModified;
    return etag.View().starts_with(L"W/") ? CZQStringW() : etag;
  }
};

// Made on the main loop; its calls are for any thread.
class ResumeValidators {
 public:
  ResumeValidators();

  std::optional<ResumeValidator> Find(const std::filesystem::path& file) const;
  // Neither finds nor keeps one that no request could carry, that names no version or that knows
  // no total: Keep forgets the file's instead.
  void Keep(const std::filesystem::path& file,
            const std::optional<ResumeValidator>& validator) const;
  void Forget(const std::filesystem::path& file) const;

 private:
  RecordFolder m_records;
};

}  // namespace devhost
