// The host's file system. Its paths may begin with a root token, such as "UserDataFileRecv:";
// "OSRoot:" stands before a plain Windows path. Every function here takes either form.
#pragma once

#include "host/strings.h"

// Its times are local times.
struct tagZQFileStatus {
  FILETIME creationTime;
  FILETIME modifyTime;
  uint64_t size;
  DWORD attributes;
};

class HOST_API CZQTime {
 public:
  explicit CZQTime(const FILETIME& localTime);
  // Seconds since 1970; 0 for an earlier time.
  int64_t GetTime() const { return m_seconds; }

 private:
  int64_t m_seconds;
};

namespace FS {

// Joins the two with one backslash.
HOST_API CZQStringW CombineQNC(LPCWSTR root, LPCWSTR path);
// The token with its colon (empty when there is none), and what follows it.
HOST_API void SplitQNC(LPCWSTR path, CZQStringW& root, CZQStringW& rest);
// The plain Windows path. A token alone gives its folder with a trailing backslash.
HOST_API CZQStringW ConvertToPureFile(LPCWSTR path);

HOST_API BOOL IsFileExist(LPCWSTR path);  // FALSE for a folder.
HOST_API BOOL IsDirectoryExist(LPCWSTR path);
HOST_API BOOL GetStatus(LPCWSTR path, tagZQFileStatus& status);

HOST_API BOOL CreateDirectoryW(LPCWSTR path);  // With its parents; TRUE when it exists afterwards.
HOST_API BOOL CreateEmptyFile(LPCWSTR path);   // With its folder; empties a file that is there.
HOST_API BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists);
HOST_API BOOL RenameFile(LPCWSTR from, LPCWSTR to);  // Within a volume; replaces the target.
HOST_API BOOL DeleteFileW(LPCWSTR path);

}  // namespace FS

namespace Util::FS {

// Of "C:\dir\a.tar.gz": "C:\dir\", "a.tar.gz", "a.tar" and "gz".
HOST_API CZQStringW GetParentFolder(LPCWSTR path);
HOST_API CZQStringW GetFileName(LPCWSTR path);
HOST_API CZQStringW GetFilePrefix(LPCWSTR path);
HOST_API CZQStringW GetFileSuffix(LPCWSTR path);
HOST_API CZQStringW CombinePath(LPCWSTR folder, LPCWSTR name);
// A path among the temporary files that no other call gives. The file is not made.
HOST_API CZQStringW GetTempFileNameW(LPCWSTR prefix);

// Whether Windows accepts the text as one component of a path, or as a whole path.
HOST_API BOOL IsFileNameValid(LPCWSTR name);
HOST_API BOOL IsPathNameValid(LPCWSTR path);

// The free bytes of the volume that a file, which need not exist, lies on. Negative on failure.
HOST_API int64_t GetDiskFreeSpaceForFile(LPCWSTR path);

}  // namespace Util::FS

namespace Util::Misc {

// FALSE for a file that is no picture.
HOST_API BOOL GetDisplaySize(LPCWSTR path, SIZE& size);

// Windows shows a 32-bit process another folder under the system folder's name.
namespace Wow64FsRedirection {

HOST_API BOOL Is64BitOs();
// For a path in the system folder, `redirected` is the one that reaches the real folder.
HOST_API BOOL IsWinSys32DirFilePath(LPCWSTR path, CZQStringW& redirected);

}  // namespace Wow64FsRedirection
}  // namespace Util::Misc

namespace Util::Dir {

// With a trailing backslash.
HOST_API CZQStringW GetAppDataDir();

}  // namespace Util::Dir
