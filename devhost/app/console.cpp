/*
 * Writes lines, errors and a progress text to the standard streams, as UTF-16 to a terminal and as
 * UTF-8 to a file or pipe. The last progress text is kept in g_progress, and Line and Error end it
 * first so that they start on a line of their own.
 */
#include "devhost/app/console.h"

namespace devhost::console {
namespace {

CZQStringW g_progress;

bool IsTerminal(HANDLE stream) {
  DWORD mode = 0;
  // Fails for a file or a pipe, which is how they are told from a terminal.
  return GetConsoleMode(stream, &mode);
}

void Write(DWORD which, const CZQStringW& text) {
  const HANDLE stream = GetStdHandle(which);
  DWORD written = 0;
  if (IsTerminal(stream)) {
    WriteConsoleW(stream, text.GetString(), text.GetLength(), &written, nullptr);
  } else {
    const std::string utf8 = Util::Convert::Utf8FromWS(text);
    WriteFile(stream, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  }
}

}  // namespace

CZQStringW Printable(const CZQStringW& text) {
  std::wstring printable(text.View());
  // Line breaks and tabs count as control characters too, so the result stays on one line.
  std::ranges::replace_if(printable, iswcntrl, L'?');
  return printable;
}

void EndProgress() {
  const bool drawn = !std::exchange(g_progress, {}).IsEmpty();
  if (drawn && IsTerminal(GetStdHandle(STD_OUTPUT_HANDLE))) Write(STD_OUTPUT_HANDLE, L"\n");
}

void Line(const CZQStringW& text) {
  EndProgress();
  Write(STD_OUTPUT_HANDLE, text + L"\n");
}

void Error(const CZQStringW& text) {
  EndProgress();
  Write(STD_ERROR_HANDLE, text + L"\n");
}

void Progress(const CZQStringW& text) {
  const CZQStringW earlier = std::exchange(g_progress, text);
  if (text == earlier) return;
  if (!IsTerminal(GetStdHandle(STD_OUTPUT_HANDLE))) return Write(STD_OUTPUT_HANDLE, text + L"\n");
  // The new text is drawn over the old, so a shorter one needs spaces: 4 characters after 7 get 3.
  const std::wstring eraser(std::max(earlier.GetLength() - text.GetLength(), 0), L' ');
  Write(STD_OUTPUT_HANDLE, L"\r" + text + eraser);
}

}  // namespace devhost::console
