// The cloud page's functions for hashing and uploading files. All of it runs on the UI thread.
#pragma once

#include <functional>
#include <vector>

#include "clouddrive/sdk/transfer_interfaces.h"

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

  // The page's first argument is element 0. `result` may be null.
  HRESULT FileSign(const DISPPARAMS& arguments, VARIANT* result);
  HRESULT StopFileSign(const DISPPARAMS& arguments, VARIANT* result);
  HRESULT UploadFileV3(const DISPPARAMS& arguments, VARIANT* result);
  HRESULT StopUpload(const DISPPARAMS& arguments, VARIANT* result);

  // These need a legacy transfer object, and so end in their failure values.
  HRESULT UploadFile(const DISPPARAMS& arguments, VARIANT* result);
  HRESULT UploadFileV2(const DISPPARAMS& arguments, VARIANT* result);
  HRESULT ResumeFile(const DISPPARAMS& arguments, VARIANT* result);
  HRESULT ResumeFileLocal(const DISPPARAMS& arguments, VARIANT* result);
  HRESULT ReleaseLocal(const DISPPARAMS& arguments, VARIANT* result);
  HRESULT GetFileSize(const DISPPARAMS& arguments, VARIANT* result);
  HRESULT GetFileSizeString(const DISPPARAMS& arguments, VARIANT* result);
  HRESULT SelectFiles(const DISPPARAMS& arguments, VARIANT* result);
  HRESULT SelectFile(const DISPPARAMS& arguments, VARIANT* result);
  HRESULT SelectFolder(const DISPPARAMS& arguments, VARIANT* result);

 private:
  HRESULT OnCallBackEvent(VrxEvent type, int localId, const CZQStringW& json);

  CComPtr<IIEVrxWrapper> m_transfer;
  std::vector<int> m_runningSignIds;
  EventHandler m_onEvent;
  IUnknown* m_ownerWindow = nullptr;
  SinkPtr<CIEVrxEventSink> m_transferSink;
};
