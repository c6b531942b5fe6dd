// The preview window, as its user sees it.
#pragma once

#include "devhost/services/preview/preview_service.h"

namespace devhost {

enum class PreviewFace { None, Loading, Page, Error };

// Null while there is none; a hidden one counts.
Element* PreviewWindow();
// None unless the window is on the screen with exactly one face.
PreviewFace ShownPreviewFace();
// False when the window offers no retry.
bool RetryPreview();

}  // namespace devhost
