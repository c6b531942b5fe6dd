// Telling the user why a group's transfer failed.
#pragma once

#include "host/strings.h"

// Empty for an unknown code.
CZQStringW GetTransferErrorText(int32_t code);

void FireTaskEventError(DWORD dwUin, const CZQStringW& text);
void FireTaskEventErrorByCode(DWORD dwUin, int32_t code);
