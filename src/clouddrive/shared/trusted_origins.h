// Which pages may call a bridge. A bridge can write, run and upload any file, so it serves only
// the pages of the origins that the host's setting names.
#pragma once

#include "host/web_control.h"

// Whether the control shows a page with the scheme, host and port of one of the origins in the
// host's setting `originsKey`, a list with blanks between its entries. Asked at each call: the
// control may have been led to another site.
bool ShowsTrustedPage(IYKWebControl* web, LPCWSTR originsKey);
