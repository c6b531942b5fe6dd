// Whether a download can write where it is sent, found out before any byte moves.
#pragma once

#include "host/strings.h"

enum class TargetKind { File, Folder };

// What stands in the way of writing a target, and where.
struct TargetFault {
  enum class Kind {
    None,
    FolderWhereFileIsNamed,
    FileWhereFolderIsNamed,
    NoFolder,
    ReadOnlyFolder
  };

  explicit operator bool() const { return kind != Kind::None; }
  // What a downloader answers for it.
  HRESULT Code() const;
  // The user's words for it.
  CZQStringW Text() const;

  Kind kind = Kind::None;
  CZQStringW where;  // The plain path of what is at fault.
};

// A target needs an existing folder that takes new files; a file, unlike a folder, cannot take the
// place of a folder of its name. A file at the target is no fault: it may be replaced. Either form
// of path will do.
TargetFault FindTargetFault(const CZQStringW& path, TargetKind kind = TargetKind::File);
