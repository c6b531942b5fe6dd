// Owners for what Windows hands out.
#pragma once

#include <objbase.h>

#include <memory>

template <class Handle, auto Close>
struct HandleCloser {
  using pointer = Handle;
  void operator()(Handle handle) const { Close(handle); }
};

template <class Handle, auto Close>
using Unique = std::unique_ptr<std::remove_pointer_t<Handle>, HandleCloser<Handle, Close>>;

using UniqueHandle = Unique<HANDLE, CloseHandle>;
using UniqueFind = Unique<HANDLE, FindClose>;
using UniqueGlobal = Unique<HGLOBAL, GlobalFree>;
using UniqueKey = Unique<HKEY, RegCloseKey>;
template <class T>
using UniqueCoTaskMem = Unique<T*, CoTaskMemFree>;

// For the functions that fail with INVALID_HANDLE_VALUE: UniqueHandle(OrNull(CreateFileW(...))).
inline HANDLE OrNull(HANDLE handle) { return handle == INVALID_HANDLE_VALUE ? nullptr : handle; }

// The bytes of a global block, while it lives. Empty when the block cannot be locked.
class GlobalView {
 public:
  explicit GlobalView(HGLOBAL block) : m_block(block), m_bytes(GlobalLock(block)) {}
  GlobalView(const GlobalView&) = delete;
  GlobalView& operator=(const GlobalView&) = delete;
  ~GlobalView() {
    if (m_bytes) GlobalUnlock(m_block);
  }

  BYTE* Data() const { return static_cast<BYTE*>(m_bytes); }
  size_t Size() const { return m_bytes ? GlobalSize(m_block) : 0; }

 private:
  const HGLOBAL m_block;
  void* const m_bytes;
};
