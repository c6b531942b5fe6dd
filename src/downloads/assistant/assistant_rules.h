// What decides whether the download assistant may take a download.
#pragma once

#include "host/strings.h"

inline constexpr wchar_t kAssistantLog[] = L"DownloadAssistant";

bool IsAssistantForbidden();
bool IsAssistantInstalled();
// By its scheme or by how its text ends, so a query after a file name defeats it.
bool IsDownloadLink(const CZQStringW& url);
