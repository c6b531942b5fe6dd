#include "clouddrive/diskpage/drag_download_task.h"

#include "clouddrive/shared/page_call.h"
#include "frame/hostsdk/percent_encoding.h"

namespace {

CZQStringW SpeedText(uint64_t bytesPerSecond) {
  constexpr uint64_t kKilo = 1000;
  constexpr uint64_t kMega = kKilo * kKilo;
  if (bytesPerSecond > kMega) return CZQStringW::Format(L"%I64u M/s", bytesPerSecond / kMega);
  if (bytesPerSecond > kKilo) return CZQStringW::Format(L"%I64u Kb/s", bytesPerSecond / kKilo);
  return CZQStringW::Format(L"%I64u b/s", bytesPerSecond);
}

// A query or a fragment would take in the name that follows.
bool IsFolderAddress(std::wstring_view address) {
  return address.find_first_of(L"?#") == std::wstring_view::npos;
}

bool IsDotsAlone(std::wstring_view name) {
  return name.find_first_not_of(L'.') == std::wstring_view::npos;
}

}  // namespace

std::optional<DragDownloadTask> DragDownloadTask::FromPage(const CZQStringW& address,
                                                           const CZQStringW& size,
                                                           const CZQStringW& fileName) {
  if (address.IsEmpty() || size.IsEmpty() || fileName.IsEmpty()) return std::nullopt;
  if (!IsFolderAddress(address) || IsDotsAlone(fileName)) return std::nullopt;
  return DragDownloadTask{.taskId = MakeGuidString(),
                          .fileName = fileName,
                          .source = address,
                          .size = SizeFromText(size)};
}

CZQStringW DragDownloadTask::Address() const {
  // The name is the file's, whatever it holds, so none of it may read as the address's syntax.
  const CZQStringW name = PercentEncode(fileName);
  return source.View().ends_with(L'/') ? source + name : source + L"/" + name;
}

std::optional<CZQStringW> DragDownloadTask::SampleSpeed(double fraction, DWORD now) {
  if (now == lastProgressTick || lastProgressFraction > fraction) return std::nullopt;
  const double bytes = static_cast<double>(size) * (fraction - lastProgressFraction);
  const double bytesPerSecond = bytes * 1000.0 / (now - lastProgressTick);
  lastProgressTick = now;
  lastProgressFraction = fraction;
  return SpeedText(static_cast<uint64_t>(bytesPerSecond));
}
