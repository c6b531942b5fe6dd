#include "clouddrive/sdk/unended_tasks.h"

#include <map>

namespace {

std::map<CZQStringW, std::vector<TargetClaim>> g_unended;  // By the SDK's task key.

}  // namespace

void HoldUntilTaskEnds(const CZQStringW& key, std::vector<TargetClaim> claims) {
  g_unended[key] = std::move(claims);
}

void OnTaskEnded(const CZQStringW& key) { g_unended.erase(key); }
