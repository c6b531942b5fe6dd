// The desktop's end of a drag.
#pragma once

#include <filesystem>
#include <vector>

#include "atl/com_ptr.h"

namespace devhost {

// From now on the user ends each drag in `folder`: the dragged files are copied there and announced
// to the shell, and the drag's message loop runs.
void DropDragsInto(const std::filesystem::path& folder);

// What a drag of these files from a folder window carries.
CComPtr<IDataObject> DragOf(const std::vector<std::filesystem::path>& files);

}  // namespace devhost
