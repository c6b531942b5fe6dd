#include "groupfile/controls/preview/preview_protocol.h"

#include <algorithm>

#include "frame/hostsdk/host_access.h"
#include "frame/hostsdk/percent_encoding.h"
#include "host/account.h"
#include "host/groups.h"

namespace {

constexpr wchar_t kDocumentList[] = L"URL_Stashbay_Preview_FileListCGI_DOC";
constexpr wchar_t kArchiveList[] = L"URL_Stashbay_Preview_FileListCGI_COMPRESS";
constexpr wchar_t kTextList[] = L"URL_Stashbay_Preview_FileListCGI_TXT";

constexpr struct {
  LPCWSTR extension;
  PreviewFileType type;
  LPCWSTR fileListKey;
} kFileTypes[] = {
    {L"doc", PreviewFileType::Doc, kDocumentList},
    {L"docx", PreviewFileType::Docx, kDocumentList},
    {L"ppt", PreviewFileType::Ppt, kDocumentList},
    {L"pptx", PreviewFileType::Pptx, kDocumentList},
    {L"rtf", PreviewFileType::Rtf, kDocumentList},
    {L"pdf", PreviewFileType::Pdf, kDocumentList},
    {L"zip", PreviewFileType::Zip, kArchiveList},
    {L"rar", PreviewFileType::Rar, kArchiveList},
    {L"7z", PreviewFileType::SevenZip, kArchiveList},
    {L"txt", PreviewFileType::Text, kTextList},
};

CZQStringW FileListTemplate(PreviewFileType type) {
  for (const auto& entry : kFileTypes) {
    if (entry.type == type) return LoadText(entry.fileListKey);
  }
  return {};
}

// The values come from the sender's message, and must not add fields of their own to the form.
CZQStringW EscapeFormValue(const CZQStringW& value) { return PercentEncode(value, "/"); }

}  // namespace

std::optional<CZQStringW> PreviewExtension(const CZQStringW& fileName) {
  const int dot = fileName.ReverseFind(L'.');
  if (dot < 0) return std::nullopt;
  return fileName.Mid(dot + 1);
}

PreviewFileType GetPreviewFileType(const CZQStringW& fileName) {
  const CZQStringW extension = PreviewExtension(fileName).value_or(L"").MakeLower();
  for (const auto& entry : kFileTypes) {
    if (extension == entry.extension) return entry.type;
  }
  return PreviewFileType::Unknown;
}

std::optional<CZQStringW> GetSessionKey() {
  Buffer key;
  if (const auto login = GetHostService<IZQLoginInfo>()) {
    login->GetBuffer("bufKeyrin2SKey", key.Put());
  }
  if (!key) return std::nullopt;
  return Util::Convert::AnsiToUnicode(key.Bytes());
}

std::string MakePreviewForm(DWORD bkn, const Bag& request) {
  const CZQStringW remotePath = request.GetString("strRemotePath");
  const CZQStringW lastSegment = remotePath.Mid(std::max(remotePath.ReverseFind(L'/'), 0));
  return Util::Convert::Utf8FromWS(CZQStringW::Format(
      L"bkn=%lu&gc=%lu&bs=%s&fp=%s", bkn, Util::Group::GetCodeByUin(request.GetDWord("dwGroupId")),
      EscapeFormValue(request.GetString("strBusinessId")), EscapeFormValue(lastSegment)));
}

CZQStringW MakePreviewUrl(const PreviewTicket& ticket, PreviewFileType type,
                          const CZQStringW& source) {
  CFmtString format;
  format.PropertyDWord(L"FILETYPE", static_cast<DWORD>(type))
      .PropertyStr(L"RKEY", ticket.rkey)
      .PropertyStr(L"dns", ticket.dns)
      .PropertyStr(L"port", ticket.port);
  format.PropertyStr(L"CGIURL", format.DoFormat(FileListTemplate(type)));
  format.PropertyStr(L"SRC", source);
  return format.DoFormat(LoadText(L"URL_Stashbay_GroupShare_PreviewFile"));
}
