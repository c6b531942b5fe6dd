// The program's output, in UTF-8.
#pragma once

#include "host/strings.h"

namespace devhost::console {

// A text from outside, with a question mark for each character that would steer a terminal.
CZQStringW Printable(const CZQStringW& text);

void Line(const CZQStringW& text);
void Error(const CZQStringW& text);
// Redraws in place on a terminal. In a pipe it is a line each time the text changes.
void Progress(const CZQStringW& text);
// Leaves what was drawn last as a line of its own. Line and Error do so too.
void EndProgress();

}  // namespace devhost::console
