// Asking the user where a download shall go. Both give nothing when the user cancels; without an
// owner the dialog stands over the desktop.
#pragma once

#include <optional>

#include "host/strings.h"

std::optional<CZQStringW> ChooseSaveFolder(HWND owner);
// A name typed without a suffix gets that of `defaultName`.
std::optional<CZQStringW> ChooseSaveLocation(const CZQStringW& defaultName, HWND owner);
