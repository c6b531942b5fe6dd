// The preview key blanked in what the preview service's reply carries, before it is logged.
#pragma once

#include <json/json.h>

#include <string_view>

#include "host/strings.h"

// A text from a reply as it may be logged: the value of every "rkey" parameter and every "rkey"
// member of a JSON text in it is blanked, as the text writes it, however deep the text was encoded.
CZQStringW BlankKeyParameters(std::wstring_view text);
// A parsed reply as it may be logged: every "rkey" member that the reader would find is blanked,
// however the reply wrote its name, and so are the keys that its names and texts carry.
Json::Value BlankPreviewKeys(const Json::Value& reply);
