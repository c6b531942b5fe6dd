// Every data report that the plug-in sends, by whichever of the four ways.
#pragma once

#include "devhost/host.h"
#include "host/reports.h"
#include "host/strings.h"

namespace devhost {

struct DataReport {
  DWORD id = 0;
  std::vector<DWORD> values = {};      // In the order of the call's arguments.
  std::vector<CZQStringW> texts = {};  // Likewise; an extension's report has its id as written.
};

class HOST_API Reports : public Service<IWBDataReport, IGroupDataReport> {
 public:
  Reports();

  std::vector<DataReport> With(DWORD id) const;
  size_t Count(DWORD id) const { return With(id).size(); }

  std::vector<DataReport> all;

  STDMETHODIMP Report(DWORD id, const DataReportItem* item) override;
  STDMETHODIMP Report(DWORD groupCode, DWORD id, DWORD value) override;
};

}  // namespace devhost
