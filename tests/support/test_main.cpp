// Every test program's entry. A crash prints a backtrace for scripts/symbolize.sh.
#include <gmock/gmock.h>
#include <windows.h>

#include <csignal>
#include <cstdio>

namespace {

constexpr UINT kCrashExitCode = 70;

void PrintFrame(int number, const char* address) {
  constexpr DWORD kByAddress =
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  HMODULE module = nullptr;
  char path[MAX_PATH] = {};
  // An address outside any module prints nothing, so frame numbers can have gaps. The flags leave
  // the module's reference count alone, so there is nothing to release.
  if (!GetModuleHandleExA(kByAddress, address, &module)) return;
  GetModuleFileNameA(module, path, MAX_PATH);
  // The offset does not depend on where the module was loaded: 0x401234 in a module at 0x400000
  // prints as 1234.
  fprintf(stderr, "#%d %s %lx\n", number, path,
          static_cast<unsigned long>(address - reinterpret_cast<const char*>(module)));
}

[[noreturn]] void Die(const void* faultAddress) {
  void* frames[60];
  const int count = CaptureStackBackTrace(0, ARRAYSIZE(frames), frames, nullptr);
  if (faultAddress) PrintFrame(0, static_cast<const char*>(faultAddress));
  for (int i = 0; i < count && frames[i]; ++i) {
    // A return address points behind its call. One byte less lies within the call and finds the
    // right line.
    PrintFrame(i + 1, static_cast<const char*>(frames[i]) - 1);
  }
  fflush(nullptr);
  TerminateProcess(GetCurrentProcess(), kCrashExitCode);
  __builtin_unreachable();
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* exception) {
  fprintf(stderr, "CRASH %08lx\n", exception->ExceptionRecord->ExceptionCode);
  Die(exception->ExceptionRecord->ExceptionAddress);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  SetUnhandledExceptionFilter(OnCrash);
  // An abort raises no exception for the filter, so it is caught here, without a fault address.
  signal(SIGABRT, [](int) { Die(nullptr); });
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
