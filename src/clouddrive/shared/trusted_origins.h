// Which pages may call a bridge, and which the plug-in calls. A bridge can write, run and upload
// any file, and what the plug-in tells a page names the user's files, so both serve only the pages
// of the origins that the host's setting names.
#pragma once

#include "host/web_control.h"

// The host's settings that name the origins of each page.
inline constexpr wchar_t kCloudPageOrigins[] = L"Domain_Cirrum_TrustedOrigins";
inline constexpr wchar_t kDiskPageOrigins[] = L"Domain_Stashbay_TrustedOrigins";

// Whether the control shows a page with the scheme, host and port of one of the origins in the
// host's setting `originsKey`, a list with blanks between its entries. Asked at each call: the
// control may have been led to another site.
bool ShowsTrustedPage(IYKWebControl* web, LPCWSTR originsKey);
