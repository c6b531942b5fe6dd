#include "clouddrive/sdk/unended_tasks.h"

#include <map>

namespace {

struct UnendedTask {
  std::vector<TargetClaim> claims;
  std::function<void()> cleanup;
};

// By the SDK's task key. Made at its first use, so that it goes before the record of claims does.
std::map<CZQStringW, UnendedTask>& Unended() {
  static std::map<CZQStringW, UnendedTask> unended;
  return unended;
}

}  // namespace

void HoldUntilTaskEnds(const CZQStringW& key, std::vector<TargetClaim> claims,
                       std::function<void()> cleanup) {
  Unended()[key] = {std::move(claims), std::move(cleanup)};
}

void OnTaskEnded(const CZQStringW& key) {
  const auto ended = Unended().extract(key);
  if (ended && ended.mapped().cleanup) ended.mapped().cleanup();
}
