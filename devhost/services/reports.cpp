#include "devhost/services/reports.h"

#include <algorithm>

#include "devhost/core.h"

namespace devhost {
namespace {

struct ReportListener : Listener<IReportExt> {
  STDMETHODIMP OnReport(LPCWSTR bstrId) override {
    const CZQStringW id = FromBstr(bstrId);
    The<Reports>().all.push_back({wcstoul(id, nullptr, 16), {}, {id}});
    return S_OK;
  }
};

}  // namespace

Reports::Reports() { The<Core>().AddListener<ReportListener>(); }

std::vector<DataReport> Reports::With(DWORD id) const {
  std::vector<DataReport> found;
  std::ranges::copy_if(all, std::back_inserter(found),
                       [id](const DataReport& report) { return report.id == id; });
  return found;
}

STDMETHODIMP Reports::Report(DWORD id, const DataReportItem* item) {
  all.push_back({id, {item->values.begin(), item->values.end()}, {item->text}});
  return S_OK;
}

STDMETHODIMP Reports::Report(DWORD groupCode, DWORD id, DWORD value) {
  all.push_back({id, {groupCode, value}});
  return S_OK;
}

}  // namespace devhost

void Util::DataReport2::DataReport(DWORD id, DWORD value1, DWORD value2, LPCWSTR text1,
                                   LPCWSTR text2, DWORD flags) {
  devhost::The<devhost::Reports>().all.push_back({id, {value1, value2, flags}, {text1, text2}});
}
