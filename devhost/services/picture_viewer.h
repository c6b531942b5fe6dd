// The picture viewer. It shows nothing: it keeps what it was asked to show.
#pragma once

#include "devhost/libs/faults.h"
#include "devhost/libs/file_system.h"
#include "host/bag.h"
#include "host/picture_viewer.h"

namespace devhost {

class HOST_API PictureViewer : public Service<IPictureViewer> {
 public:
  std::vector<Bag> shown;
  std::vector<std::filesystem::path> opened;

  STDMETHODIMP ShowPicture(IZQData* picture) override {
    if (Fails("viewer.show")) return E_FAIL;
    shown.emplace_back(picture);
    return S_OK;
  }
  STDMETHODIMP OpenLocalPicture(LPCWSTR path, DWORD) override {
    if (Fails("viewer.open") || !FS::IsFileExist(path)) return E_FAIL;
    opened.push_back(PlainPath(path));
    return S_OK;
  }
};

}  // namespace devhost
