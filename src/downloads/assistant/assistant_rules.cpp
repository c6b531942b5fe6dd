#include "downloads/assistant/assistant_rules.h"

#include <algorithm>

#include "frame/hostsdk/handles.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/paths.h"
#include "host/account.h"

namespace {

constexpr wchar_t kInstallLog[] = L"DownloadAssist";
constexpr wchar_t kProgId[] = L"MivoMiniDL.Downloader.1";
constexpr DWORD kForbiddenBit = 20;

constexpr std::wstring_view kSchemes[] = {L"ed2k://", L"mivodl://"};
constexpr std::wstring_view kSuffixes[] = {
    L".torrent", L".asf", L".avi", L".exe",  L".iso", L".mp3", L".mpeg", L".mpg",
    L".mpga",    L".rar", L".rm",  L".rmvb", L".wma", L".wmv", L".zip",  L".msi",
    L".7z",      L".mp4", L".flv", L".wav",  L".apk", L".ipa"};

// Empty when there is none.
CZQStringW LocalServerOf(REFCLSID clsid, REGSAM view) {
  const CZQStringW name = CZQStringW::Format(L"CLSID\\%s\\LocalServer32", ATL::GuidToText(clsid));
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, name, 0, KEY_QUERY_VALUE | view, &opened)) return {};
  const UniqueKey key(opened);
  wchar_t command[MAX_PATH + 1];
  DWORD size = sizeof command;
  const LSTATUS status =
      RegGetValueW(key.get(), nullptr, nullptr, RRF_RT_REG_SZ, nullptr, command, &size);
  return status == ERROR_SUCCESS ? command : L"";
}

CZQStringW WithoutQuotes(std::wstring_view text) {
  if (text.ends_with(L'"')) text.remove_suffix(1);
  if (text.starts_with(L'"')) text.remove_prefix(1);
  return text;
}

// The program is a 32-bit one.
CZQStringW RegisteredProgram() {
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(kProgId, &clsid))) {
    LogInfo(kInstallLog, L"GetCurRegFileName %s failed", kProgId);
    return {};
  }
  const CZQStringW command = LocalServerOf(clsid, KEY_WOW64_32KEY);
  return WithoutQuotes(command.IsEmpty() ? LocalServerOf(clsid, 0) : command);
}

}  // namespace

bool IsAssistantForbidden() {
  const BOOL forbidden = Util::Misc::IsRichServerControlBitOn(kForbiddenBit, FALSE);
  LogError(kAssistantLog, L"Is server forbidden [%d]", forbidden);
  return forbidden;
}

bool IsAssistantInstalled() {
  const CZQStringW program = RegisteredProgram();
  const bool installed = !program.IsEmpty() && FS::IsFileExist(MakeOSRootPath(program));
  LogInfo(kInstallLog, L"bNotInstall[%d]", !installed);
  return installed;
}

bool IsDownloadLink(const CZQStringW& url) {
  const CZQStringW lower = CZQStringW(url).MakeLower();
  return std::ranges::any_of(kSchemes, [&](auto head) { return lower.View().starts_with(head); }) ||
         std::ranges::any_of(kSuffixes, [&](auto tail) { return lower.View().ends_with(tail); });
}
