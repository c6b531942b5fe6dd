// The messages of the group-file service, field by field. The host encodes and carries them.
#pragma once

#include <vector>

#include "groupfile/transfer/download_task.h"
#include "groupfile/transfer/upload_task.h"

inline constexpr DWORD kFileCommand = 0x6D6;
inline constexpr DWORD kFeedsCommand = 0x6D9;
inline constexpr DWORD kFolderListCommand = 0xC0E;
inline constexpr DWORD kFolderPageSize = 5;  // Files that a folder's list asks for in a page.

// Stands for an "int32_ret_code" that did not come.
inline constexpr int32_t kNoReturnCode = -1;

// "uint32_service_type". All but Feeds belong to kFileCommand.
enum class FileService : int32_t {
  None = -1,
  Upload = 0,
  Resend = 1,
  Download = 2,
  Delete = 3,
  Feeds = 4,
};

// Each gives a request's body; null when the host has no bag for it.
Bag BuildUploadRequest(DWORD groupCode, const GroupFileTaskExt& task);
Bag BuildResendRequest(DWORD groupCode, const tagFileTask& task);
Bag BuildDownloadRequest(DWORD groupCode, const tagFileTask& task);
Bag BuildDeleteRequest(DWORD groupCode, const Bag& file);
Bag BuildFeedsRequest(DWORD groupCode, const std::vector<UploadTaskPtr>& tasks);
Bag BuildFolderListRequest(DWORD groupCode, const tagFileTask& folder);

// Puts a body into `outer`, the bag that the request service sends.
bool WrapRequest(FileService service, const Bag& body, const Bag& outer);
// The bag that the large-data channel sends. It holds the session key.
Bag WrapFolderListRequest(const Bag& body, DWORD taskId);
// The body of a reply to kFileCommand; null when it cannot be read.
Bag UnwrapReply(const Bag& reply);

// Each copies what a reply grants into its task.
void TakeUploadAddress(const Bag& reply, GroupFileTaskExt& task);
void TakeResendAddress(const Bag& reply, GroupFileTaskExt& task);
void TakeDownloadAddress(const Bag& reply, tagFileTask& task);
// Takes the files that the folder's list does not hold yet, until it holds one more than
// `mostFiles`. Returns how many it took.
size_t TakeFolderPage(const Bag& reply, DownloadTask& folder, size_t mostFiles);
