/*
 * Carries the SDK's download and upload notifications over to the main loop. A switch stands in as
 * the SDK's sink, copies the arguments while the call still lasts, and posts an AsyncCall that
 * repeats the call on the real target. The SDK therefore gets its answer before the target has
 * run, and the target's own result is dropped. The end of a download also reports the task as
 * ended, after the target has been told.
 */
#include "clouddrive/sdk/callback_switch.h"

#include "clouddrive/sdk/unended_tasks.h"
#include "host/loop.h"

namespace {

// PostToMainLoop would run the work on the SDK's thread in a host without message loops.
class AsyncCall : public CComObjectRoot, public IZQAsyncCallback {
 public:
  COM_MAP(IZQAsyncCallback);

  static void Post(std::function<void()> work) {
    // Each object carries one piece of work and ignores the id that it is called with, so 0 serves
    // for all of them.
    ZQTimer::SetAsyncCallback(Make<AsyncCall>(std::move(work)), 0);
  }

  explicit AsyncCall(std::function<void()> work) : m_work(std::move(work)) {}

  STDMETHODIMP OnAsyncCall(UINT) override { return NoThrow(m_work); }

 private:
  const std::function<void()> m_work;
};

// An argument in a form that outlasts the SDK's call.
template <class T>
using Owned = std::conditional_t<std::is_same_v<T, LPCWSTR>, CZQStringW, T>;

template <class Events>
class CallbackSwitch : public CComObjectRoot, public Events {
 public:
  COM_MAP(Events);

  explicit CallbackSwitch(Events* target) : m_target(target) {}

 protected:
  template <auto Event, class... Args>
  HRESULT Post(Args... args) {
    return NoThrow([&] {
      // The copies are made here, on the calling thread, because a string pointer may be invalid
      // once the SDK's call returns. The captured target holds a reference, so it lives until the
      // work has run, even if this switch has gone.
      AsyncCall::Post([target = m_target, ... copies = Owned<Args>(args)] {
        (target.Get()->*Event)(copies...);
      });
    });
  }

  const CComPtr<Events> m_target;
};

struct CCirrumCallbackSwitch : CallbackSwitch<IPXDownloadEventSink> {
  using CallbackSwitch::CallbackSwitch;

  RELAY_METHOD(IPXDownloadEventSink, OnDownloadProgress, 2, Post);

  STDMETHODIMP OnDownloadCancelled(LPCWSTR key) override {
    return PostEnd(
        key, [target = m_target, key = CZQStringW(key)] { target->OnDownloadCancelled(key); });
  }
  STDMETHODIMP OnDownloadFinish(LPCWSTR path, LPCWSTR key, DWORD error, LPCWSTR text) override {
    return PostEnd(key,
                   [target = m_target, path = CZQStringW(path), key = CZQStringW(key), error,
                    text = CZQStringW(text)] { target->OnDownloadFinish(path, key, error, text); });
  }

 private:
  // The task's files go free after the target has heard of its end, whether or not its downloader
  // is still there to hear it.
  static HRESULT PostEnd(LPCWSTR key, std::function<void()> tell) {
    return NoThrow([&] {
      // Both steps share one posted call, which fixes their order: nothing else from the loop can
      // come between them unless the target itself runs messages.
      AsyncCall::Post([key = CZQStringW(key), tell = std::move(tell)] {
        tell();
        OnTaskEnded(key);
      });
    });
  }
};

struct CUploadCallbackSwitch : CallbackSwitch<IPXUploadEventSink> {
  using CallbackSwitch::CallbackSwitch;

  RELAY_METHOD(IPXUploadEventSink, OnUploadCancelled, 1, Post);
  RELAY_METHOD(IPXUploadEventSink, OnUploadProgress, 2, Post);
  RELAY_METHOD(IPXUploadEventSink, OnUploadFinish, 3, Post);
  RELAY_METHOD(IPXUploadEventSink, CaclSHAProgress, 3, Post);

  // Post would copy only the pointer to the array, not the strings behind it, so this method makes
  // its own deep copy.
  STDMETHODIMP CalcSHAFinish(LPCWSTR signKey, const LPCWSTR* shas, int count, int error,
                             int64_t size) override {
    return NoThrow([&] {
      // A null array or a negative count gives an empty list: null with a count of 3 adds 0 to the
      // pointer and reads nothing.
      const std::vector<CZQStringW> copies(shas, shas + (shas ? std::max(count, 0) : 0));
      AsyncCall::Post([target = m_target, key = CZQStringW(signKey), copies, error, size] {
        // The pointers lead into the strings that the posted work owns, so they are valid only
        // during this call. The count passed on is that of the copies, so a count of -1 arrives as
        // 0.
        const std::vector<LPCWSTR> texts(copies.begin(), copies.end());
        target->CalcSHAFinish(key, texts.data(), static_cast<int>(texts.size()), error, size);
      });
    });
  }
};

}  // namespace

CComPtr<IPXDownloadEventSink> SwitchToMainLoop(IPXDownloadEventSink* target) {
  return Make<CCirrumCallbackSwitch>(target);
}

CComPtr<IPXUploadEventSink> SwitchToMainLoop(IPXUploadEventSink* target) {
  return Make<CUploadCallbackSwitch>(target);
}
