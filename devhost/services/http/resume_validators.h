// What the client knows of the version of the file that each of its working files holds the head
// of. It lasts between runs, so that a killed download goes on only from the same version.
#pragma once

#include <filesystem>
#include <optional>

#include "devhost/services/transfer/record_folder.h"

namespace devhost {

struct ResumeValidator {
  CZQStringW url;
  CZQStringW etag;  // Empty when the server gave none; so is the date.
  CZQStringW lastModified;

  // What If-Range asks for: the entity tag, else the date. A weak tag is never asked for: it
  // stands for a meaning, not for the bytes, so a range under it may be of other bytes.
  CZQStringW Condition() const {
    return etag.IsEmpty() || etag.View().starts_with(L"W/") ? lastModified : etag;
  }
};

// Made on the main loop; its calls are for any thread.
class ResumeValidators {
 public:
  ResumeValidators();

  std::optional<ResumeValidator> Find(const std::filesystem::path& file) const;
  // Neither finds nor keeps one that no request could carry, or that names no version: Keep
  // forgets the file's instead.
  void Keep(const std::filesystem::path& file,
            const std::optional<ResumeValidator>& validator) const;
  void Forget(const std::filesystem::path& file) const;

 private:
  RecordFolder m_records;
};

}  // namespace devhost
