// Asks the host for a group file's thumbnail and shows it in an image element when it is there.
#pragma once

#include "frame/hostsdk/groupshare/thumbnail_sink.h"
#include "groupfile/controls/shared/group_file_info.h"
#include "host/ui_elements.h"

// The hash of a remote path, in hexadecimal; empty for an empty path.
CZQStringW CacheKeyOf(const CZQStringW& remotePath);

class ThumbnailRequest {
 public:
  ThumbnailRequest();

  // `source` is the local path, or a safe name for a file that has none.
  void Start(const GroupFileInfo& file, const CZQStringW& source, IYKImage* image);

 private:
  void OnThumbnailFinish(int error, LPCWSTR key, const CZQStringW& path);
  void Show(const CZQStringW& path);

  CComPtr<IYKImage> m_image;
  SinkPtr<CFileThumbnailSink> m_sink;
};
