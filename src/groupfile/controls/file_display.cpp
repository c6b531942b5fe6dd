#include "groupfile/controls/file_display.h"

#include <algorithm>

#include "frame/hostsdk/host_access.h"
#include "host/file_system.h"
#include "host/locale.h"

namespace {

constexpr uint64_t kKiB = 1024;
constexpr uint64_t kMiB = 1024 * kKiB;
constexpr uint64_t kGiB = 1024 * kMiB;

struct KindLook {
  FileKind kind;
  LPCWSTR suffixListKey;
  LPCWSTR icon;
};

constexpr KindLook kKindLooks[] = {
    {FileKind::Other, nullptr, L"default.png"},
    {FileKind::Folder, nullptr, L"floder.png"},
    {FileKind::Pdf, L"IDS_PDFFILE_SUFFIX", L"pdf.png"},
    {FileKind::Word, L"IDS_WORDFILE_SUFFIX", L"word.png"},
    {FileKind::Slides, L"IDS_PPTFILE_SUFFIX", L"ppt.png"},
    {FileKind::Spreadsheet, L"IDS_EXCELFILE_SUFFIX", L"excel.png"},
    {FileKind::Picture, L"IDS_PICTUREFILE_SUFFIX", L"pic.png"},
    {FileKind::Video, L"IDS_VIDEOFILE_SUFFIX", L"video.png"},
    {FileKind::Audio, L"IDS_AUDIOFILE_SUFFIX", L"audio.png"},
    {FileKind::Archive, L"IDS_ZIPFILE_SUFFIX", L"zip.png"},
    {FileKind::Text, L"IDS_TEXTFILE_SUFFIX", L"text.png"},
    {FileKind::Program, L"IDS_EXEFILE_SUFFIX", L"exe.png"},
    {FileKind::Psd, L"IDS_PSDFILE_SUFFIX", L"pic_psd.png"},
    {FileKind::Code, L"IDS_CODEFILE_SUFFIX", L"code.png"},
};

const KindLook& LookOf(FileKind kind) {
  return *std::ranges::find(kKindLooks, kind, &KindLook::kind);
}

// Of a number with two decimals: "1.50" gives "1.5" and "1.00" gives "1".
CZQStringW TrimDecimals(const CZQStringW& number) {
  if (number.View().ends_with(L"00")) return number.Left(number.GetLength() - 3);
  return number.View().ends_with(L'0') ? number.Left(number.GetLength() - 1) : number;
}

}  // namespace

CZQStringW FormatFileSize(uint64_t size, bool bGroupDigits) {
  const auto grouped = [bGroupDigits](const CZQStringW& number) {
    return bGroupDigits ? NLS::GetNumber(number) : number;
  };
  const auto fractionOf = [&](uint64_t unit) {
    const double count = static_cast<double>(size) / static_cast<double>(unit);
    return TrimDecimals(grouped(CZQStringW::Format(L"%.2f", count)));
  };
  if (size == 0) return L"0KB";
  if (size >= kGiB) return fractionOf(kGiB) + L"GB";
  if (size >= kMiB) return fractionOf(kMiB) + L"MB";
  if (size >= kKiB) return grouped(CZQStringW::Format(L"%I64u", size / kKiB)) + L"KB";
  return grouped(CZQStringW::Format(L"%I64u", size)) + L"B";
}

bool HasSuffixOfKind(const CZQStringW& name, FileKind kind) {
  const LPCWSTR listKey = LookOf(kind).suffixListKey;
  const CZQStringW suffix = Util::FS::GetFileSuffix(name).MakeLower();
  if (!listKey || suffix.IsEmpty()) return false;
  return LoadText(listKey).Find(CZQStringW::Format(L";%s;", suffix)) >= 0;
}

FileKind GetFileKind(const CZQStringW& path) {
  if (FS::IsDirectoryExist(path)) return FileKind::Folder;
  for (const KindLook& look : kKindLooks) {
    if (HasSuffixOfKind(path, look.kind)) return look.kind;
  }
  return FileKind::Other;
}

CZQStringW GetFileIconPath(const CZQStringW& path, bool bFolder) {
  const FileKind kind = bFolder ? FileKind::Folder : GetFileKind(path);
  return CZQStringW::Format(L"sysres:FileIcon\\%s", LookOf(kind).icon);
}

std::optional<CZQStringW> PictureSuffixOf(const Bag& message) {
  constexpr std::wstring_view kPictureSuffixes[] = {L"png", L"jpg", L"jpeg",
                                                    L"bmp", L"gif", L"ico"};
  for (const Bag& content : message.GetArray("msg_content_info").Bags()) {
    const CZQStringW name = content.GetBag("msg_file").GetString("str_file_name");
    if (name.IsEmpty()) continue;
    CZQStringW suffix = Util::FS::GetFileSuffix(name).MakeLower();
    if (std::ranges::count(kPictureSuffixes, suffix.View()) == 0) return std::nullopt;
    return suffix;
  }
  return std::nullopt;
}

CZQStringW EndingIn(const CZQStringW& name, const CZQStringW& suffix) {
  if (CZQStringW(Util::FS::GetFileSuffix(name)).MakeLower() == suffix) return name;
  return name + L"." + suffix;
}
