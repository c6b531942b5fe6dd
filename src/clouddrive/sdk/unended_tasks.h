// The SDK's download tasks that the plug-in let go of before the SDK said that they had ended. The
// SDK is the process's, so such a task may go on writing: its files stay claimed until it ends.
#pragma once

#include <functional>
#include <vector>

#include "frame/hostsdk/target_claim.h"

// Both for the main loop. `cleanup`, if any, runs when the task ends, before its claims go.
void HoldUntilTaskEnds(const CZQStringW& key, std::vector<TargetClaim> claims,
                       std::function<void()> cleanup = {});
// The SDK said that the task of `key` has stopped or finished.
void OnTaskEnded(const CZQStringW& key);
