// The steps of the tour. Each checks its own outcome with Require; they run in order, on one home.
#pragma once

#include "devhost/app/client.h"

namespace devhost {

struct Tour {
  // Runs the client as that member.
  void As(DWORD user, const std::function<void()>& work) const;

  HostOptions options;
  std::filesystem::path files;  // For the steps' own files.
};

void UploadStep(const Tour& tour);
void DownloadStep(const Tour& tour);
void FolderStep(const Tour& tour);
void ControlStep(const Tour& tour);
void RevokeStep(const Tour& tour);
void DropStep(const Tour& tour);
void LinkStep(const Tour& tour);
void PictureStep(const Tour& tour);
void PreviewStep(const Tour& tour);
void FetchStep(const Tour& tour);
void DiskStep(const Tour& tour);
void CloudStep(const Tour& tour);
void DocStep(const Tour& tour);

}  // namespace devhost
