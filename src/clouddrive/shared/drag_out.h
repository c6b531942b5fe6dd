// Dragging files that are not on the disk yet: an empty placeholder is dragged in their place, and
// the notifier tells its owner where it landed.
#pragma once

#include "clouddrive/shared/shell_change_notifier.h"
#include "host/ui.h"

struct DragOut {
  CZQStringW key;
  LPCWSTR placeholderSuffix;  // Without the dot.

  // For the box that says that the shell cannot be watched.
  LPCWSTR errorCaptionKey;
  IYKFrame* errorOwner = nullptr;
  LPCWSTR logTag = L"Stashbay";

  // A drag with further formats is worth starting even when the placeholder cannot be put on it.
  std::function<void(IDataObject*)> addFormats = {};

  // Takes the caller's record of this drag, once no other drag of the notifier runs.
  std::function<void()> onStart = {};
};

// Runs the drag's message loop, so the caller must hold its owner. True also for a cancelled drag.
// False, with nothing changed, while another drag of the same notifier runs.
bool RunDragOut(CSHChangeNotifier& notifier, const DragOut& drag);

// Makes folder windows show what is there now, instead of a placeholder or a deleted file.
void RefreshShellViews();
