// Data reports. None of them can fail in a way that matters to the caller.
#pragma once

#include <array>

#include "host/reports.h"
#include "host/strings.h"

// To the report extensions. The id goes as it is written, "0x" or "0X".
void Report(LPCWSTR id);

// Values that are not given are 0.
void ReportToDataReportService(DWORD id, const CZQStringW& text, const std::array<WORD, 7>& values);

HRESULT ReportGroupDataItem(DWORD groupCode, DWORD id, DWORD value);
