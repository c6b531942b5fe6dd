/*
 * Serves the group-file classes with file sizes, chat tips, reports, a server switch and byte
 * conversions. The functions share no state and can be called in any order. Those that ask a
 * service or the server's configuration fall back to 0 or false when there is no answer.
 */
#include "frame/hostsdk/groupshare/group_share_helpers.h"

#include <algorithm>

#include "frame/hostsdk/handles.h"
#include "frame/hostsdk/host_access.h"
#include "host/chat.h"
#include "host/file_system.h"
#include "host/group_share.h"
#include "host/reports.h"

namespace {

constexpr DWORD kMessageSwitchesItem = 3000;

// The largest size of each class but the last.
constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kSizeClassLimits[] = {kMiB, 10 * kMiB, 100 * kMiB};

}  // namespace

std::optional<uint64_t> ReadableSize(const CZQStringW& path) {
  // Others may share the file for reading only, so a file that another program holds open for
  // writing counts as unreadable too.
  const UniqueHandle file(
      OrNull(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_FLAG_NO_BUFFERING | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)));
  LARGE_INTEGER size = {};
  if (!file || !GetFileSizeEx(file.get(), &size)) return std::nullopt;
  return size.QuadPart;
}

DWORD GetSharedGroupCode(DWORD dwUin) {
  DWORD code = 0;
  if (const auto service = GetHostService<IGroupShareService>())
    service->GetGroupCode(dwUin, &code);
  return code;
}

void CloseMessageBox(CComPtr<IWBMessageBoxEx>& box) {
  // The caller's pointer is emptied before the window closes, so code that runs during CloseWin
  // already finds no box there.
  if (const auto open = std::exchange(box, nullptr)) open->CloseWin(nullptr);
}

void WriteGroupFileChatTip(DWORD dwUin, const CZQStringW& text) {
  const Bag tip = Bag::Create()
                      .Set("nIconIndex", 2)
                      .Set("strText", text)
                      .Set("nLifetime", 5000)
                      .Set("nMaxLineCount", 2);
  if (tip) Util::ChatSession::WriteTipInChatSession(dwUin, ChatType::Group, tip);
}

void ReportGroupFileAction(DWORD id, DWORD value, uint64_t fileSize, const CZQStringW& fileName) {
  // The class is the index of the first limit that is not below the size: exactly 1 MiB gives 0,
  // one byte more gives 1, and anything above 100 MiB gives 3.
  const auto sizeClass = std::ranges::lower_bound(kSizeClassLimits, fileSize) - kSizeClassLimits;
  Util::DataReport2::DataReport(id, value, static_cast<DWORD>(sizeClass),
                                Util::FS::GetFileSuffix(fileName));
}

bool IsMsgRevokeMenuItemEnabled() {
  for (const Bag& item : GetServerConfigData(kMessageSwitchesItem).GetArray("Item").Bags()) {
    // The first item with this id decides, and only the exact text "1" switches it on.
    if (item.GetString("id") == L"EnableMsgRevokeMenuItem") return item.GetString("value") == L"1";
  }
  return false;
}

std::string HexStringToBytes(std::wstring_view hex) {
  const std::string digits = Util::Convert::Utf8FromWS(hex);
  if (digits.size() % 2 != 0) return {};
  std::string bytes;
  for (size_t at = 0; at < digits.size(); at += 2) {
    // strtol needs the terminator to stop after two digits: "4a6F" gives the bytes 0x4A and 0x6F.
    const char pair[] = {digits[at], digits[at + 1], '\0'};
    bytes.push_back(static_cast<char>(strtol(pair, nullptr, 16)));
  }
  return bytes;
}

std::string Utf16Bytes(std::wstring_view text) {
  // The length is passed explicitly because the bytes contain zeros: "ab" becomes 61 00 62 00.
  return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)};
}
