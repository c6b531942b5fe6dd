// The SDK's download tasks that the plug-in let go of before the SDK said that they had ended. The
// SDK is the process's, so such a task may go on writing: its files stay claimed until it ends.
#pragma once

#include <vector>

#include "frame/hostsdk/target_claim.h"

// Both for the main loop.
void HoldUntilTaskEnds(const CZQStringW& key, std::vector<TargetClaim> claims);
// The SDK said that the task of `key` has stopped or finished.
void OnTaskEnded(const CZQStringW& key);
