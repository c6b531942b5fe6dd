// The local path that a download is given.
#pragma once

#include <functional>
#include <optional>

#include "host/strings.h"

// A path in the plain `folder` that nothing has: that of `name`, cut if it is too long, or else of
// "name (1)" and so on. `isPending` tells the names that other downloads will take.
std::optional<CZQStringW> FindFreePath(const CZQStringW& folder, const CZQStringW& name,
                                       const std::function<bool(const CZQStringW&)>& isPending);

// Makes way for a download onto a file that the user agreed to replace. The file stays: a download
// replaces it once it is whole, a folder once its list has come. If it cannot go, `path` becomes
// "name(1)" or the like beside it. False when no usable path comes of it.
bool PrepareTargetPath(CZQStringW& path);

// Whether a component of the path is "..".
bool ClimbsOutOfFolder(std::wstring_view path);

// For a path in the system folder, the one by which a 32-bit process reaches that folder.
CZQStringW BypassRedirection(const CZQStringW& path);

bool IsNtfsVolume(const CZQStringW& path);
