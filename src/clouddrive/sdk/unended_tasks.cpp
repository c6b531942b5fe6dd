#include "clouddrive/sdk/unended_tasks.h"

#include <map>

namespace {

// By the SDK's task key. Made at its first use, so that it goes before the record of claims does.
std::map<CZQStringW, std::vector<TargetClaim>>& Unended() {
  static std::map<CZQStringW, std::vector<TargetClaim>> unended;
  return unended;
}

}  // namespace

void HoldUntilTaskEnds(const CZQStringW& key, std::vector<TargetClaim> claims) {
  Unended()[key] = std::move(claims);
}

void OnTaskEnded(const CZQStringW& key) { Unended().erase(key); }
