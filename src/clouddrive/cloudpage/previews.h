// Showing a cloud file in one of the host's viewers, and which files they can show.
#pragma once

#include <set>

#include "frame/hostsdk/message_sinks.h"

bool IsPreviewableImage(const CZQStringW& fileName);
// False without the viewer.
bool ShowImagePreview(const CZQStringW& url);
bool ShowDocumentPreview(const CZQStringW& fileId, const CZQStringW& fileName, uint64_t size);

// The kinds of document that the preview service accepts. None until the server has answered.
class PreviewTypes {
 public:
  PreviewTypes();

  HRESULT RequestPreviewType();
  void Stop();
  bool Accepts(const CZQStringW& fileName) const;

 private:
  HRESULT OnEvent(IZQData* data);
  HRESULT Retry(const Bag& body);

  std::set<CZQStringW> m_suffixes;  // In lower case.
  int m_retries = 0;
  SinkPtr<CNubiletTransferFileEvent> m_transferSink;
};
