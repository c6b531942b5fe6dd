// Finds out into which folder a dragged placeholder file was dropped.
#pragma once

#include <functional>

#include "frame/hostsdk/handles.h"
#include "frame/hostsdk/timer.h"

// A hidden window that watches the shell for a new file of the placeholder's name. It deletes that
// copy and reports its folder, once, from inside the drag's own message loop.
class CSHChangeNotifier {
 public:
  // The handler takes (drag key, target folder with a trailing backslash).
  template <class Owner, class Method>
  CSHChangeNotifier(Owner* owner, Method onAddTargetPathForGUID)
      : m_onAddTargetPath(BindHandler(owner, onAddTargetPathForGUID)), m_window(Create()) {}
  ~CSHChangeNotifier() { Deregister(); }

  // False for good without the window, or once the shell has shown that it is broken.
  bool IsAvailable() const { return m_window && !m_shellBroken; }
  // Registered, which it is only while a drag runs.
  bool IsWatching() const { return m_ulNotifyId != 0; }

  void Expect(const CZQStringW& dragKey, const CZQStringW& sourceFolder, const CZQStringW& name);
  // While this is not set, a registration ends by itself within five seconds.
  void SetKeepAlive(bool keep) { m_keepAlive = keep; }
  bool Register();
  void Deregister();

 private:
  static constexpr UINT kTimerId = 100;

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND Create();
  bool RegisterWithShell();
  HRESULT OnFileCreated(const CZQStringW& path);
  void OnTimer();

  std::function<HRESULT(const CZQStringW&, const CZQStringW&)> m_onAddTargetPath;
  ULONG m_ulLastNotifyId = 0;
  ULONG m_ulNotifyId = 0;
  CZQStringW m_strDragKey;
  CZQStringW m_strSourceFolder;
  CZQStringW m_strExpectedName;
  bool m_keepAlive = false;
  bool m_shellBroken = false;
  Timer m_timer{kTimerId, this, &CSHChangeNotifier::OnTimer};
  const Unique<HWND, DestroyWindow> m_window;
};
