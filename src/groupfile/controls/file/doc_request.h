// How the requests to the online-document services name a group file and where they come from.
#pragma once

#include "groupfile/controls/shared/group_file_info.h"

// "nSource" of a control's creation parameters.
enum class MessageSource : int { Unknown = 0, Chat = 1, History = 2 };

// "nQuorvexDocSource"
enum class DocSource : int { Unknown = 0, Chat = 1, OtherWindow = 2, CurrentWindow = 3 };

DocSource CalcDocSource(MessageSource source, IYKFrame* ctrl);

// The parts of the remote path. Nothing, and a line in the log, unless it is on a known bus.
std::optional<RemotePath> GetBiz(const GroupFileInfo& file, LPCWSTR logTag);

CZQStringW LowerCaseSuffixOf(const GroupFileInfo& file);
