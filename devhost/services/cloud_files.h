// What the host does with the cloud drive's files: previews them, and takes them dropped on a chat.
#pragma once

#include "devhost/services/chats.h"
#include "host/cloud_drive.h"

namespace devhost {

// It shows nothing: it keeps what it was asked to show.
class HOST_API FileViewer : public Service<IFileViewService> {
 public:
  std::vector<Bag> shown;

  STDMETHODIMP RequestPreview(int, REFGUID, IZQData* file) override;
};

// The user drops a drag on a chat's window. False unless it carries cloud files.
HOST_API bool DropCloudFiles(IDataObject* data, ChatId chat = kGroupChat);

}  // namespace devhost
