// Showing a document in the host's online preview, and letting the host choose between that and the
// local program.
#pragma once

#include "frame/hostsdk/sink.h"
#include "groupfile/controls/file/doc_request.h"
#include "host/online_docs.h"

struct COnlinePreviewExt : Sink<IOnlinePreviewExt> {
  SINK_EVENT(OnPreviewEvent, 4);
};

struct COpenDocxTypeExt : Sink<IOpenDocxTypeExt> {
  SINK_EVENT(OnOpenDocxTypeExt, 2);
};

class OnlinePreview {
 public:
  OnlinePreview(IYKFrame* ctrl, const GroupFileInfo& file);

  void SetDocSource(DocSource source) { m_nDocSource = source; }

  bool CanPreviewOnline() const;
  void OnlinePreviewFile(bool bFromOpenKind);
  void ReportExposure(PreviewExposure what) const;

  // Whether the host wants a say in how the local copy is opened.
  bool CanOpenDocxByType() const;
  // False when the host could not be asked, so that the caller opens the file itself.
  bool RequestOpenDocxType(bool bFromMenu);

 private:
  // A remote path that cannot be used is left out, and logged under the name of `caller`.
  Bag DescribeFile(LPCWSTR caller = nullptr) const;
  Bag MakeRequest(bool bFromOpenKind) const;
  bool IsOnlinePreviewProcessing() const;
  bool MayStart(bool bFromOpenKind);
  void OnPreviewEvent(DWORD cookie, PreviewEvent event, const Bag& data, BOOL* handled);
  void OnOpenDocxTypeExt(DWORD cookie, DocxOpenType type);
  void OpenLocally() const;

  IYKFrame* const m_ctrl;
  const GroupFileInfo& m_file;
  DocSource m_nDocSource = DocSource::Unknown;

  bool m_bOnlinePreviewBusy = false;
  bool m_bPreviewSinkRegistered = false;
  DWORD m_dwPreviewCookie = 0;
  DWORD m_dwOpenDocxTypeReqId = 0;
  DWORD m_dwFirstOpenKindTime = 0;
  DWORD m_dwLastOpenKindTime = 0;

  SinkPtr<COnlinePreviewExt> m_previewSink;
  SinkPtr<COpenDocxTypeExt> m_openTypeSink;
};
