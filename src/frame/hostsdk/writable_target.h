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
    ReadOnlyFolder,
    NoRoom,          // For another file: no bytes, or no names, left on the volume.
    UnreachableName  // A name that only a literal path reaches, such as one ending in a dot.
  };

  explicit operator bool() const { return kind != Kind::None; }
  // What a downloader answers for it.
  HRESULT Code() const;
  // The user's words for it.
  CZQStringW Text() const;

  Kind kind = Kind::None;
  CZQStringW where;  // The plain path of what is at fault.
};

// A target needs an existing folder that takes new files, and a path that every program can read
// as it stands; a file, unlike a folder, cannot take the place of a folder of its name. A file at
// the target is no fault: it may be replaced. The path is read as the claims read it, so any root
// token, long or device prefix, drive or short name will do.
TargetFault FindTargetFault(const CZQStringW& path, TargetKind kind = TargetKind::File);
