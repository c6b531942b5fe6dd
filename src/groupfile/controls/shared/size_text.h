// Reading a file's size back from the text that a message shows for it.
#pragma once

#include <cstdint>
#include <string_view>

// "10MB", "1.5 KB": a number, perhaps one separator, and a unit. A number without a unit gives 0,
// and one with an unknown unit counts as bytes.
uint64_t ParseFileSizeText(std::wstring_view text);
