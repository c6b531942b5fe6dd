// Small things that several of the group-file classes do.
#pragma once

#include <optional>
#include <string>

#include "host/dialogs.h"
#include "host/strings.h"

// Nothing for a file that cannot be opened for reading.
std::optional<uint64_t> ReadableSize(const CZQStringW& path);

// The group's external number, as the group-share service knows it; 0 without that service.
DWORD GetSharedGroupCode(DWORD dwUin);

// Closes the box, if there is one, and lets go of it.
void CloseMessageBox(CComPtr<IWBMessageBoxEx>& box);

// A passing tip in a group's chat.
void WriteGroupFileChatTip(DWORD dwUin, const CZQStringW& text);

// A numbered report that carries the file's size class and suffix.
void ReportGroupFileAction(DWORD id, DWORD value, uint64_t fileSize, const CZQStringW& fileName);

// The server's switch for revoking messages.
bool IsMsgRevokeMenuItemEnabled();

// Two characters to a byte; no bytes for a text of odd length.
std::string HexStringToBytes(std::wstring_view hex);
// As UTF-16LE, without a terminator.
std::string Utf16Bytes(std::wstring_view text);
