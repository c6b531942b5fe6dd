// A group file's path on the server: "/", the bus id, then the file id, which begins with "/".
#pragma once

#include <optional>

#include "host/strings.h"

// The two stores of the server. A file goes to the second after a space upgrade.
enum class BusId : DWORD { Standard = 102, Upgraded = 104 };

struct RemotePath {
  DWORD busId;        // As written; it need not be a BusId.
  CZQStringW fileId;  // With its leading slashes.
};

// Reads the bus id from the first segment alone. Nothing unless the path is
// "/<digits>/<something>".
std::optional<RemotePath> ParseRemotePath(std::wstring_view path);
CZQStringW MakeRemotePath(BusId bus, const CZQStringW& fileId);
// A task says "/102/abc" where the file's message says "/102//abc". Gives the message's form.
CZQStringW NormaliseRemotePath(const CZQStringW& path);

// What follows the leading bus marker; failing that, a marker anywhere; failing that, the path.
CZQStringW GetFileIdFromRemotePath(std::wstring_view path);

// The text after the first `marker`.
std::optional<CZQStringW> FindTextAfter(std::wstring_view text, std::wstring_view marker);

// A link to a group file, such as ".../!102!abc$notes.txt".
struct GroupFileLink {
  bool hasMarker;         // Without one, the whole text before the name is taken for the path.
  CZQStringW remotePath;  // "/102/abc"
  CZQStringW fileName;    // As the sender wrote it; may be empty.
};
GroupFileLink ParseGroupFileLink(std::wstring_view link);
