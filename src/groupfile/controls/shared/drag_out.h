// Dragging a group file's local copy out of the chat.
#pragma once

#include "groupfile/controls/shared/group_file_info.h"

// Answers the message DragBegin, with a picture of `shown` as the drag's image. E_NOTIMPL when
// nothing was supplied; without a local copy the drag is refused too.
HRESULT SupplyFileDrag(const GroupFileInfo& file, IYKFrame* shown, YKDragBeginMessage& drag);
