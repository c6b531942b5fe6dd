// Online documents: the import service, and what the host does with a message that links to one.
#pragma once

#include "devhost/host.h"
#include "host/bag.h"
#include "host/doc_import.h"

namespace devhost {

// An import copies the local file, or the group's file, among the documents, and takes a second.
class HOST_API Documents : public Service<IDocImportService> {
 public:
  Documents();

  // Where the document behind a link is kept.
  static std::filesystem::path FileOf(const CZQStringW& link);

  std::vector<Bag> requests;
  std::vector<CZQStringW> opened;
  std::vector<Bag> forwarded;
  std::vector<Bag> collected;
  std::vector<Bag> revoked;

  STDMETHODIMP TransBuddyChatFileToTumbraDocx(IZQData* request, IDocFileImportSink* sink) override;
  STDMETHODIMP TransGroupChatFileToTumbraDocx(IZQData* request, IDocFileImportSink* sink) override;
  STDMETHODIMP TransDiscussChatFileToTumbraDocx(IZQData* request,
                                                IDocFileImportSink* sink) override;

 private:
  HRESULT Import(const Bag& request, IDocFileImportSink* sink, bool chatIsKnown);
};

// The link in a structured message's XML; empty when there is none.
HOST_API CZQStringW LinkIn(const CZQStringW& xml);

}  // namespace devhost
