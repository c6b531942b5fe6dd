// One download of the cloud page, and the requests that ask for downloads.
#pragma once

#include <optional>
#include <vector>

#include "clouddrive/shared/page_call.h"
#include "host/cloud_drive.h"
#include "host/downloads.h"

struct WebDownloadTask {
  // Saved under the page's name for it, as far as that is a safe one, unless SaveAs says otherwise.
  WebDownloadTask(const CZQStringW& source, const CZQStringW& pageName);

  void SaveAs(const CZQStringW& path);

  CZQStringW taskId = MakeGuidString();
  CZQStringW url;
  CZQStringW urlFileName;  // As the page gave it.
  CZQStringW saveName;
  CZQStringW savePath;
  CZQStringW bsParentFolder;  // Ends with a backslash.
  CZQStringW thumbnailUrl;
  CZQStringW cookie;  // A secret.
  uint64_t size = 0;
  bool forceHttp = false;
  bool fileExisted = false;  // The target was replaced, or a partial file is there.

  CComPtr<IDownloader> downloader;
  uint64_t handle = kNoDownloadTask;
};

// What is being dragged out of the page.
struct DragRequest {
  CZQStringW key = MakeGuidString();
  std::vector<WebDownloadTask> tasks = {};

  // The rest comes only from DragFiles.
  std::vector<CloudFile::CloudFileInfo> cloudFiles = {};
  CZQStringW dataHandle = {};                // With one, the page downloads the files itself.
  std::optional<WebDownloadTask> pack = {};  // One package in the place of the single files.
};

// From the arguments URL, size, name and thumbnail URL, with the optional cookie at `cookieIndex`
// and the force-HTTP flag behind it. Nothing without a URL or a name, or for the size "0".
std::optional<WebDownloadTask> ReadDownloadArguments(const PageCall& call, UINT cookieIndex);

// The JSON of DragMultiFileDownload and of DragFiles. Nothing unless it is an object. Unusable
// entries are skipped.
std::optional<DragRequest> ReadMultiFileRequest(const CZQStringW& json);
std::optional<DragRequest> ReadDragFilesRequest(const CZQStringW& json);
