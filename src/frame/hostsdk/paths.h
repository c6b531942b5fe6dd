// Local paths. Those that the plug-in stores lie under the host's root token "OSRoot:".
#pragma once

#include "host/file_system.h"

CZQStringW MakeOSRootPath(LPCWSTR path);
bool DeleteFileUnderOSRoot(LPCWSTR path);
// Moves a finished download into its place, replacing what is there, unless the place has become
// another's since the download claimed it (MayTakePlace).
bool RenameFileUnderOSRoot(LPCWSTR from, LPCWSTR to);
// Whether a program has the file open, so that it can be neither replaced nor deleted.
bool IsOpenElsewhere(LPCWSTR path);

// A path's one form: root token resolved, full, with "." and ".." and separators resolved, the part
// that exists named as the file system names it (long names, through the drive that it prefers),
// and case folded as the file system folds it.
CZQStringW CanonicalPath(LPCWSTR path);
// The path as the claims read it, plain and in its own case: root token and any long or device
// prefix resolved, full, the part that exists named as the file system names it, the rest as
// written.
CZQStringW ResolvedPath(LPCWSTR path);
// Whether every program can open a file there: its full plain path, with the names that the file
// system gives what exists, fits in MAX_PATH.
bool FitsPathLimit(LPCWSTR path);
// The path as it is written, made full and case folded, without looking at the disk.
CZQStringW SpelledPath(LPCWSTR path);
// Whether two paths name the same place, whatever their root tokens, forms and case.
bool IsSamePath(LPCWSTR a, LPCWSTR b);

// Makes a name from outside (a sender's, a page's, a link's) one safe path component: keeps the
// last component, replaces forbidden, invisible and line-breaking characters with '_', drops
// trailing dots and spaces, and gives "tempFile" for what is still unusable. An ordinary name, in
// any script, is unchanged.
CZQStringW MakeSafeFileName(std::wstring_view name);
