#include "groupfile/controls/preview/preview_protocol.h"

#include <algorithm>
#include <cwctype>

#include "frame/hostsdk/host_access.h"
#include "frame/hostsdk/json.h"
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

// The byte that two hexadecimal digits in lower case write, if they are such.
std::optional<wchar_t> ByteOf(std::wstring_view digits) {
  unsigned byte = 0;
  for (const wchar_t digit : digits) {
    const size_t value = std::wstring_view(L"0123456789abcdef").find(digit);
    if (value == std::wstring_view::npos) return std::nullopt;
    byte = byte * 16 + static_cast<unsigned>(value);
  }
  return static_cast<wchar_t>(byte);
}

// Where `c`, in lower case, ends when it begins at `at`, in either case, written as it is or
// percent-encoded to any depth ("%3d", "%253d", ...): a URL inside another's parameter, inside a
// third's. `lowered` is in lower case.
size_t EndOfCharacter(std::wstring_view lowered, size_t at, wchar_t c) {
  if (at >= lowered.size()) return std::wstring_view::npos;
  if (lowered[at] == c) return at + 1;
  if (lowered[at] != L'%') return std::wstring_view::npos;
  for (size_t digits = at + 1; digits + 2 <= lowered.size(); digits += 2) {
    const std::optional<wchar_t> byte = ByteOf(lowered.substr(digits, 2));
    if (byte && towlower(*byte) == c) return digits + 2;
    if (byte != L'%') break;  // Else it is one more depth of encoding.
  }
  return std::wstring_view::npos;
}

// Where the text `word` ends when it begins at `at`, each of its characters written in any form.
size_t EndOfWord(std::wstring_view lowered, size_t at, std::wstring_view word) {
  for (const wchar_t c : word) {
    if ((at = EndOfCharacter(lowered, at, c)) == std::wstring_view::npos) break;
  }
  return at;
}

// Where the first key parameter's value begins, at or after `from`.
size_t FindKeyValue(std::wstring_view lowered, size_t from) {
  for (size_t at = from; at < lowered.size(); ++at) {
    if (const size_t value = EndOfWord(lowered, at, L"rkey="); value != lowered.npos) return value;
  }
  return std::wstring_view::npos;
}

// The next parameter or the fragment begins there.
size_t FindValueEnd(std::wstring_view lowered, size_t from) {
  for (size_t at = from; at < lowered.size(); ++at) {
    for (const wchar_t mark : {L'&', L'#'}) {
      if (EndOfCharacter(lowered, at, mark) != lowered.npos) return at;
    }
  }
  return lowered.size();
}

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

CZQStringW BlankKeyParameters(std::wstring_view text) {
  std::wstring lowered(text);
  std::ranges::transform(lowered, lowered.begin(), towlower);
  std::wstring blanked;
  size_t kept = 0;
  for (size_t value; (value = FindKeyValue(lowered, kept)) != lowered.npos;) {
    blanked.append(text.substr(kept, value - kept));
    kept = FindValueEnd(lowered, value);
  }
  return blanked.append(text.substr(kept));
}

Json::Value BlankPreviewKeys(const Json::Value& reply) {
  if (reply.isString()) return JsonText(BlankKeyParameters(JsonAsString(reply)));
  if (reply.isArray()) {
    Json::Value blanked(Json::arrayValue);
    for (const Json::Value& element : reply) blanked.append(BlankPreviewKeys(element));
    return blanked;
  }
  if (!reply.isObject()) return reply;
  Json::Value blanked(Json::objectValue);
  for (auto member = reply.begin(); member != reply.end(); ++member) {
    const std::string name = member.name();
    const std::string shown =
        Util::Convert::Utf8FromWS(BlankKeyParameters(Util::Convert::Utf8ToWS(name)));
    blanked[shown] = name == "rkey" ? Json::Value("") : BlankPreviewKeys(*member);
  }
  return blanked;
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
