#include "clouddrive/diskpage/drag_download_task.h"

#include "clouddrive/shared/page_call.h"

namespace {

CZQStringW SpeedText(uint64_t bytesPerSecond) {
  constexpr uint64_t kKilo = 1000;
  constexpr uint64_t kMega = kKilo * kKilo;
  if (bytesPerSecond > kMega) return CZQStringW::Format(L"%I64u M/s", bytesPerSecond / kMega);
  if (bytesPerSecond > kKilo) return CZQStringW::Format(L"%I64u Kb/s", bytesPerSecond / kKilo);
  return CZQStringW::Format(L"%I64u b/s", bytesPerSecond);
}

}  // namespace

std::optional<DragDownloadTask> DragDownloadTask::FromPage(const CZQStringW& address,
                                                           const CZQStringW& size,
                                                           const CZQStringW& fileName) {
  if (address.IsEmpty() || size.IsEmpty() || fileName.IsEmpty()) return std::nullopt;
  return DragDownloadTask{.taskId = MakeGuidString(),
                          .fileName = fileName,
                          .source = address,
                          .size = SizeFromText(size)};
}

std::optional<CZQStringW> DragDownloadTask::SampleSpeed(double fraction, DWORD now) {
  if (now == lastProgressTick || lastProgressFraction > fraction) return std::nullopt;
  const double bytes = static_cast<double>(size) * (fraction - lastProgressFraction);
  const double bytesPerSecond = bytes * 1000.0 / (now - lastProgressTick);
  lastProgressTick = now;
  lastProgressFraction = fraction;
  return SpeedText(static_cast<uint64_t>(bytesPerSecond));
}
