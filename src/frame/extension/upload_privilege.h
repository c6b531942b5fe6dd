// Asks the group-file service whether a group takes uploads, and keeps each answer for two minutes.
#pragma once

#include "host/core.h"

// The callback gets {"un64GroupCode", "bHavePrivilege"}, inside this call when an answer is kept,
// or no bag when the query fails. While a query for the group is in flight, the callback waits for
// its answer too. False, with no callback, when the query could not be sent.
bool FetchGroupFileUploadPrivilege(uint64_t groupCode, IZQCallback* callback);

// A query has ended by the time that its callback runs.
bool IsFetchingGroupFileUploadPrivilege(uint64_t groupCode);
