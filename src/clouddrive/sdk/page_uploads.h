// The cloud page's functions for hashing and uploading files. All of it runs on the UI thread.
#pragma once

#include <functional>
#include <vector>

#include "clouddrive/sdk/transfer_interfaces.h"
#include "clouddrive/shared/page_call.h"

class PageUploads {
 public:
  // Takes the transfer object's events to the page.
  using EventHandler = std::function<HRESULT(VrxEvent type, const CZQStringW& json)>;

  // Creates the transfer object, unless there is one. Until then every function fails.
  void Init(EventHandler onEvent);
  // Stops every upload and hash. No event follows.
  void Uninit();
  // Not held. It is what the file and folder choices are given as their owner.
  void SetOwnerWindow(IUnknown* window) { m_ownerWindow = window; }

  HRESULT FileSign(const PageCall& call);
  HRESULT StopFileSign(const PageCall& call);
  HRESULT UploadFileV3(const PageCall& call);
  HRESULT StopUpload(const PageCall& call);

  // These need a legacy transfer object, and so end in their failure values.
  HRESULT UploadFile(const PageCall& call);
  HRESULT UploadFileV2(const PageCall& call);
  HRESULT ResumeFile(const PageCall& call);
  HRESULT ResumeFileLocal(const PageCall& call);
  HRESULT ReleaseLocal(const PageCall& call);
  HRESULT GetFileSize(const PageCall& call);
  HRESULT GetFileSizeString(const PageCall& call);
  HRESULT SelectFiles(const PageCall& call);
  HRESULT SelectFile(const PageCall& call);
  HRESULT SelectFolder(const PageCall& call);

 private:
  // Calls an operation of the transfer object, and answers the number that it gives, or -1.
  template <class Operation, class... Args>
  HRESULT AnswerNumber(const PageCall& call, Operation operation, Args... args);
  // The same for a choice of files, which answers a text.
  template <class Operation, class... Args>
  HRESULT AnswerChoice(const PageCall& call, Operation operation, Args... args);
  template <class Operation>
  HRESULT Stop(const PageCall& call, LPCWSTR what, Operation operation);

  HRESULT OnCallBackEvent(VrxEvent type, int localId, const CZQStringW& json);

  CComPtr<IIEVrxWrapper> m_transfer;
  std::vector<int> m_runningSignIds;
  EventHandler m_onEvent;
  IUnknown* m_ownerWindow = nullptr;
  SinkPtr<CIEVrxEventSink> m_transferSink;
};
