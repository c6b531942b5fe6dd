// The part of the screen that the preview window covers.
#pragma once

#include <windows.h>

// Leaves out a taskbar on the left or right edge, but not one at the top or bottom.
RECT WorkAreaBeside(const RECT& taskbar, SIZE screen);

// That of the primary screen, in the framework's units.
RECT GetDesktopWorkRect();
