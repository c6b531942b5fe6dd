// The task states in the sets that the controls tell apart, and what a failure says to the user.
#pragma once

#include "host/file_task.h"

// From hashing to the last byte.
bool IsUploadRunningState(TaskState state);
// Failed or refused: the server has no such file.
bool IsUploadFailedState(TaskState state);
bool IsDownloadFailedState(TaskState state);

// Such an event is about the file's thumbnail, not about the file's own transfer.
bool IsThumbnailEvent(const Bag& event);

// The server's own wording goes before a general text.
CZQStringW GetWordingOr(const Bag& event, LPCWSTR textKey);
CZQStringW GetUploadFailureText(TaskState state, const Bag& event);
CZQStringW GetDownloadFailureText(const Bag& event);
