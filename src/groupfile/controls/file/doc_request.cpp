/*
 * Works out where a request comes from and which bus and file id it names, and refuses a remote
 * path that cannot be parsed or lies on an unknown bus.
 */
#include "groupfile/controls/file/doc_request.h"

#include "frame/hostsdk/host_access.h"
#include "frame/hostsdk/log.h"
#include "host/chat_commands.h"
#include "host/file_system.h"

namespace {

HWND WindowOf(IYKFrame* frame) {
  HWND window = nullptr;
  if (frame) frame->GetHWND(&window);
  return window;
}

// The one way for a path of the right form to be unreadable.
bool HasOversizedBusId(std::wstring_view path) {
  // The search skips the leading slash. "/102/abc" passes, with `end` at 4 and a size of 8;
  // "/102/" fails, because nothing follows the second slash.
  const size_t end = path.find_first_not_of(L"0123456789", 1);
  return path.starts_with(L'/') && end > 1 && end < path.size() - 1 && path[end] == L'/';
}

}  // namespace

DocSource CalcDocSource(MessageSource source, IYKFrame* ctrl) {
  if (source == MessageSource::Chat) return DocSource::Chat;
  const HWND window = source == MessageSource::History ? WindowOf(ctrl) : nullptr;
  if (!window) return DocSource::Unknown;
  CComPtr<IYKFrame> current;
  if (const auto service = GetHostService<IChatWindowService>()) {
    service->GetCurrentFrame(current.Put());
  }
  // With no current frame to compare, the window counts as another one, since `window` is not null
  // here.
  return WindowOf(current) == window ? DocSource::CurrentWindow : DocSource::OtherWindow;
}

std::optional<RemotePath> GetBiz(const GroupFileInfo& file, LPCWSTR logTag) {
  auto path = ParseRemotePath(file.m_strFileRemotePath);
  if (path && IsKnownBus(path->busId)) return path;
  if (path) {
    LogInfo(logTag, L"unsupported biz id");
  } else if (HasOversizedBusId(file.m_strFileRemotePath)) {
    LogInfo(logTag, L"biz id is not a number");
  } else {
    LogInfo(logTag, L"regex match fail");
  }
  return std::nullopt;
}

CZQStringW LowerCaseSuffixOf(const GroupFileInfo& file) {
  return Util::FS::GetFileSuffix(file.m_strFileName).MakeLower();
}
