// The rich picture objects that show group files: what the plug-in tells each of them, and the
// commands that its menu and buttons would send.
#pragma once

#include <optional>

#include "devhost/host.h"
#include "host/rich_picture.h"

namespace devhost {

struct HOST_API RichPicture {
  struct Progress {
    DWORD size;
    DWORD done;
    DWORD speed;
  };
  struct Outcome {
    int code;
    Bag result;
  };
  struct Thumbnail {
    int code;
    CZQStringW path;
  };

  void Send(PictureAction action, IZQData* data = nullptr) const;
  // For the actions that are questions.
  Bag Ask(PictureAction question) const;

  DWORD groupUin;
  DWORD jobId;
  std::vector<Progress> progress = {};
  std::vector<Outcome> outcomes = {};
  std::vector<Thumbnail> thumbnails = {};
};

class HOST_API RichPictures : public Service<> {
 public:
  RichPictures();

  // Makes the object that the creation bag describes. Its job id is its message's time plus random.
  RichPicture& Add(const Bag& creation);
  void Remove(const RichPicture& picture);
  // Null when there is none.
  RichPicture* Find(DWORD groupUin, DWORD jobId);

  void Stop() override;

 private:
  std::map<DWORD, RichPicture> m_pictures;  // By job id.
};

}  // namespace devhost
