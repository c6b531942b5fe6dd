// Lists of files, as drags and the clipboard carry them.
#pragma once

#include <vector>

#include "frame/hostsdk/handles.h"
#include "host/strings.h"

// A CF_HDROP block with wide names. Null for no paths, or without memory.
UniqueGlobal BuildHDropFromPathArray(const std::vector<CZQStringW>& paths);

// Gives the block to the data object. False for a null block.
bool SetGlobalData(IDataObject* data, CLIPFORMAT format, UniqueGlobal block);

// The paths of a data object's CF_HDROP, of any length. None when the list cannot be read whole.
std::vector<CZQStringW> ReadDroppedPaths(IDataObject* data);
