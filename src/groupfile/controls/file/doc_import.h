// Turning the file into an online document, to edit it or to discuss it, and opening the result.
#pragma once

#include "frame/hostsdk/doc_import_sink.h"
#include "groupfile/controls/file/doc_request.h"
#include "groupfile/controls/file/doc_tips.h"

bool IsTransToTumbraDocxSupportedFileType(const GroupFileInfo& file);
// False only when the user declines.
bool ConfirmContinueDiscuss(IYKFrame* owner);

class DocImport {
 public:
  enum class Purpose { Edit, Discuss };

  static constexpr wchar_t kLogTag[] = L"DocImport.UI";

  DocImport(const GroupFileInfo& file, Purpose purpose);

  // Whether this control, or any other, is importing the file for the same purpose.
  bool IsDocFileImporting() const;
  void Start(DocSource source, DocxTipKind tip = DocxTipKind::None) const;

 private:
  Buffer GetFileCustomKey() const;
  bool IsCustomKeyExists() const;
  void ReportStart(DocSource source, const CZQStringW& fileName) const;
  CZQStringW ExistingLocalPath() const;
  void OnImportBegin() { m_bImportBegun = true; }
  void OnImportEnd(const Bag& result);

  const GroupFileInfo& m_file;
  const Purpose m_purpose;
  bool m_bImportBegun = false;
  SinkPtr<CDocFileImportSink> m_sink;
};
