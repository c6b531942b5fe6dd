/*
 * Asks a host service to turn a group file into an online document, and opens the document when
 * its address comes back. Start gathers the file's ids, name, local path and custom key into one
 * request and hands over the sink that the constructor bound. The begin and end events arrive
 * through that sink and set and clear m_bImportBegun. The same custom key serves to ask the
 * extensions whether an import of the file is already known to them.
 */
#include "groupfile/controls/file/doc_import.h"

#include "frame/hostsdk/fan_out.h"
#include "frame/hostsdk/log.h"
#include "host/dialogs.h"
#include "host/file_system.h"
#include "host/reports.h"

namespace {

constexpr DWORD kEditReport = 0x800801E;
constexpr DWORD kDiscussReport = 0x800A05D;
constexpr DWORD kDocumentOpenedReport = 0x8009744;

}  // namespace

bool IsTransToTumbraDocxSupportedFileType(const GroupFileInfo& file) {
  // Stays FALSE when no extension answers, so an unanswered suffix counts as unsupported.
  BOOL supported = FALSE;
  FanOut(L"IsTransToTumbraDocxSupportedFileType(strSuffix.GetBSTR(), &bEnable)",
         &IDocFileImportExt::IsTransToTumbraDocxSupportedFileType,
         CZQBSTR(LowerCaseSuffixOf(file)).Get(), &supported);
  return supported;
}

bool ConfirmContinueDiscuss(IYKFrame* owner) {
  const auto box = QueryHostService<IWBMessageBoxEx>();
  // Without the message box service nobody can be asked, and the discussion goes on.
  if (!box) return true;
  box->Create(nullptr, nullptr);
  box->SetStyle(L"MsgBoxEx");
  box->SetContent(LoadText(L"ContinueDiscuss_GenerateQuorvexDoc"));
  box->SetTitle(LoadText(L"GenerateQuorvexDocForDiscuss"));
  // The second button, the one that declines, is the default.
  box->SetBoxType(MB_DEFBUTTON2 | MB_ICONINFORMATION | kCustomButtons);
  box->SetExtraData(Bag::Create()
                        .Set("buttonText_1", LoadText(L"GroupContinueDiscuss"))
                        .Set("buttonText_2", LoadText(L"GroupCancelDiscuss")));
  box->SetTopmost(TRUE);
  int answer = 0;
  box->ShowModalOver(owner, &answer, 0);
  return answer != kSecondCustomButton;
}

// The file is kept by reference and the sink's handlers hold this object's address, so the file
// must outlive the object and the object must not be moved.
DocImport::DocImport(const GroupFileInfo& file, Purpose purpose)
    : m_file(file), m_purpose(purpose) {
  m_sink.Bind<&IDocFileImportSink::OnBeginImport>(this, &DocImport::OnImportBegin);
  m_sink.Bind<&IDocFileImportSink::OnEndImport>(this, &DocImport::OnImportEnd);
}

bool DocImport::IsDocFileImporting() const {
  // The control's own flag is tested first; the extensions are asked only when no import has begun
  // here.
  if (!m_bImportBegun && !IsCustomKeyExists()) return false;
  LogInfo(kLogTag, L"IsDocFileImporting() is true");
  return true;
}

Buffer DocImport::GetFileCustomKey() const {
  const CZQStringW& remotePath = m_file.m_strFileRemotePath;
  // The local path stands in while there is no remote one, so the key changes once the remote path
  // is filled in.
  return Buffer::Create(
      Util::Convert::Utf8FromWS(remotePath.IsEmpty() ? m_file.m_strFileLocalPath : remotePath));
}

bool DocImport::IsCustomKeyExists() const {
  BOOL exists = FALSE;
  // Each purpose has its own question, so an import for editing does not by itself block one for
  // discussion.
  if (m_purpose == Purpose::Edit) {
    FanOut(L"IsCustomKeyExists(bufCustomKey, &bIsCustomKeyExist)",
           &IDocFileImportExt::IsCustomKeyExists, GetFileCustomKey(), &exists);
  } else {
    FanOut(L"IsDocDiscussCustomKeyExists(bufCustomKey, &bIsCustomKeyExist)",
           &IDocFileImportExt::IsDocDiscussCustomKeyExists, GetFileCustomKey(), &exists);
  }
  return exists;
}

void DocImport::Start(DocSource source, DocxTipKind tip) const {
  const auto path = GetBiz(m_file, kLogTag);
  // A file without a usable remote path is neither reported nor sent.
  if (!path) return;
  const CZQStringW fileName = Util::FS::GetFileName(m_file.m_strFileName);
  ReportStart(source, fileName);

  const Bag request = Bag::Create()
                          .Set("nSource", source)
                          .Set("bufCustomKey", GetFileCustomKey())
                          .Set("bsFileID", path->fileId)
                          .Set("bsFileName", fileName)
                          .Set("dwGroupUin", m_file.m_dwGroupId)
                          .Set("dwBizID", path->busId)
                          .Set("bsLocalFilePath", ExistingLocalPath())
                          .Set("bFileMsgMatchKeywordTipHasShowed", tip == DocxTipKind::Keyword)
                          .Set("bFileMsgNameSimilarTipHasShowed", tip == DocxTipKind::SimilarName);
  if (m_purpose == Purpose::Discuss) request.Set("bDocDiscuss", true);
  if (const auto service = GetHostService<IDocImportService>()) {
    service->TransGroupChatFileToTumbraDocx(request, m_sink);
  }
}

void DocImport::ReportStart(DocSource source, const CZQStringW& fileName) const {
  int docType = 0;
  FanOut(L"GetDocFileTypeByFileName(strFileName, &nDocType)",
         &IDocFileImportExt::GetDocFileTypeByFileName, fileName, &docType);
  if (source == DocSource::Unknown) return;
  Util::DataReport2::DataReport(m_purpose == Purpose::Edit ? kEditReport : kDiscussReport,
                                static_cast<DWORD>(source), docType);
}

CZQStringW DocImport::ExistingLocalPath() const {
  if (m_file.m_strFileLocalPath.IsEmpty()) return {};
  const bool exists = m_file.LocalFileExists();
  LogInfo(kLogTag, L"LocalFileName: %s LocalFileExist: %d", m_file.m_strFileLocalPath, exists);
  // A path whose file is gone is sent as empty rather than pointing at nothing.
  return exists ? m_file.m_strFileLocalPath : CZQStringW();
}

void DocImport::OnImportEnd(const Bag& result) {
  const CZQStringW url = result.GetString("strDocURL");
  // The flag is cleared even when the address is empty. After one begin, a first end with an
  // address opens the document; a second end finds the flag false and does nothing.
  if (!std::exchange(m_bImportBegun, false) || url.IsEmpty()) return;
  Util::Misc::OpenUrlByQuorvexDocsExe(url, 0, TRUE);
  Util::DataReport2::DataReport(kDocumentOpenedReport, 0, 0);
}
