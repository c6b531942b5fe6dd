// What the host does with a file for the plug-in. It starts no program and has no other devices: it
// checks each request and keeps it.
#pragma once

#include <set>

#include "devhost/host.h"
#include "host/bag.h"
#include "host/file_actions.h"

namespace devhost {

class HOST_API FileActions
    : public Service<IFileOpenService, ICollectionService, IPairlaneService> {
 public:
  FileActions();

  // The suffixes that the file-open service handles itself.
  std::set<CZQStringW> ownSuffixes;
  std::vector<CZQStringW> openedByService;
  std::vector<CZQStringW> opened;  // With the program that Windows chooses.
  std::vector<CZQStringW> shownInFolder;
  std::vector<CZQStringW> openedFolders;

  std::vector<Bag> forwarded;
  std::vector<Bag> sentToDevice;
  std::vector<Bag> collected;
  // Where on the screen the collection showed each result.
  std::vector<POINT> collectionResults;

  STDMETHODIMP OpenLocalFile(LPCWSTR path, BOOL* handled, DWORD) override;
  STDMETHODIMP AddItem(CollectionKind kind, IZQData* item, IZQCallback* callback) override;
  STDMETHODIMP ShowResult(UINT_PTR, IZQData*, LONG x, LONG y) override;
  STDMETHODIMP SendFile(IZQData* file) override;
};

}  // namespace devhost
