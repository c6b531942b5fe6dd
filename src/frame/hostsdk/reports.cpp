#include "frame/hostsdk/reports.h"

#include "frame/hostsdk/fan_out.h"
#include "frame/hostsdk/host_access.h"
#include "frame/hostsdk/log.h"

void Report(LPCWSTR id) {
  FanOut(L"OnReport(id)", &IReportExt::OnReport, CZQBSTR(CZQStringW(id)).Get());
}

void ReportToDataReportService(DWORD id, const CZQStringW& text,
                               const std::array<WORD, 7>& values) {
  const auto service = GetHostService<IWBDataReport>();
  if (!service) {
    LogError(L"WBDataReport", L"%s", L"WBDataReport Service NOT Start!");
    return;
  }
  const CZQBSTR itemText(text);
  const DataReportItem item{itemText.Get(), values};
  service->Report(id, &item);
}

HRESULT ReportGroupDataItem(DWORD groupCode, DWORD id, DWORD value) {
  const auto service = GetHostService<IGroupDataReport>();
  return service ? service->Report(groupCode, id, value) : E_FAIL;
}
