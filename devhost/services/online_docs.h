// The online preview of documents, the choice of how to open one, and which of these a message
// offers. No page is shown: the requests are kept and answered.
#pragma once

#include "devhost/host.h"
#include "host/bag.h"
#include "host/online_docs.h"

namespace devhost {

class HOST_API OnlineDocs
    : public Service<IDocEntryService, IOnlinePreviewService, IDocxOpenTypeService> {
 public:
  static constexpr uint64_t kPreparationMs = 5000;

  OnlineDocs();

  bool editEnabled = true;
  bool discussEnabled = false;
  uint64_t previewSizeLimit = 50'000'000;
  // How the user has documents opened. Without a choice they open like any other file.
  std::optional<DocxOpenType> openType;

  std::vector<Bag> previews;
  std::vector<CZQStringW> failureTips;  // The files that they name.
  std::vector<CZQStringW> openedUrls;
  std::vector<DocScene> scenes;

  STDMETHODIMP IsDiscussEnabled(BOOL* enabled) override { return Give(enabled, discussEnabled); }
  STDMETHODIMP CanDiscussFile(LPCWSTR fileName, BOOL, BOOL* supported) override;
  // The richest way becomes the link, and the next one the menu's entry.
  STDMETHODIMP ChooseEntries(BOOL canPreview, BOOL canConvert, BOOL canDiscuss, BOOL,
                             DocEntryKind* link, DocEntryKind* menu) override;

  STDMETHODIMP IsPreviewEnabled(BOOL* enabled, BOOL, LPCWSTR) override;
  STDMETHODIMP AcceptsName(LPCWSTR fileName, BOOL* accepted) override;
  STDMETHODIMP_(uint64_t) GetSizeLimit() override { return previewSizeLimit; }
  STDMETHODIMP CanPreviewRemote(DocOrigin, IZQData* file, BOOL* possible) override;
  STDMETHODIMP IsPreparing(DocOrigin, IZQData* file, BOOL* preparing) override;
  STDMETHODIMP StartPreview(DocOrigin, IZQData* file, DWORD* cookie) override;
  STDMETHODIMP AcceptsType(BOOL* accepted, LPCWSTR fileName) override;
  STDMETHODIMP ReportExposure(DocOrigin, PreviewExposure, BOOL, DWORD) override { return S_OK; }

  STDMETHODIMP RequestOpenType(DocOrigin, IZQData* request, DWORD* cookie, BOOL) override;
  STDMETHODIMP ShowFailureTip(DWORD, ChatType, LPCWSTR localPath, int) override;

 private:
  void FinishPreview(DWORD cookie);

  DWORD m_lastCookie = 0;
  std::map<DWORD, Bag> m_preparing;
};

}  // namespace devhost
