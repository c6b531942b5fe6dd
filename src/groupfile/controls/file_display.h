// What a message control shows for a file: its size as text, its kind and the kind's icon.
#pragma once

#include <optional>

#include "host/bag.h"
#include "host/strings.h"

enum class FileKind {
  Other,
  Folder,
  Pdf,
  Word,
  Slides,
  Spreadsheet,
  Picture,
  Video,
  Audio,
  Archive,
  Text,
  Program,
  Psd,
  Code,
};

// "0KB", "1023B", "12KB", "1.5MB", "2.25GB". `bGroupDigits` writes the number as the locale does.
CZQStringW FormatFileSize(uint64_t size, bool bGroupDigits = false);

// Whether the host's suffix list of that kind has the name's suffix, in whatever case.
bool HasSuffixOfKind(const CZQStringW& name, FileKind kind);
// The first kind whose list has the suffix, unless the path is that of a folder.
FileKind GetFileKind(const CZQStringW& path);
CZQStringW GetFileIconPath(const CZQStringW& path, bool bFolder = false);

// The suffix, in lower case, that makes a group-file message a picture's: that of its first named
// file, when it is a picture suffix.
std::optional<CZQStringW> PictureSuffixOf(const Bag& message);
// `name`, which must end in `suffix` to be what it claims: one that ends otherwise gets it added.
CZQStringW EndingIn(const CZQStringW& name, const CZQStringW& suffix);
