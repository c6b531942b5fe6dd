// The host's four ways of counting what users do.
#pragma once

#include <array>

#include "host/api.h"

struct IReportExt : IDispatch {
  STDMETHOD(OnReport)(LPCWSTR id) PURE;
};
DECLARE_IID(IReportExt, "419029C6-A178-4BCF-A2A6-7B45FDAE71C1");

struct DataReportItem {
  BSTR text;
  std::array<WORD, 7> values;
};
ASSERT_32_BIT_SIZE(DataReportItem, 20);

struct IWBDataReport : IDispatch {
  STDMETHOD(Report)(DWORD id, const DataReportItem* item) PURE;
};
DECLARE_IID(IWBDataReport, "D4D42346-88C6-4A36-AB71-BD35606F60D9");

struct IGroupDataReport : IDispatch {
  STDMETHOD(Report)(DWORD groupCode, DWORD id, DWORD value) PURE;
};
DECLARE_IID(IGroupDataReport, "F3616620-194F-49A3-98DF-FC46DF55A88A");

namespace Util::DataReport2 {

HOST_API void DataReport(DWORD id, DWORD value1, DWORD value2, LPCWSTR text1 = nullptr,
                         LPCWSTR text2 = nullptr, DWORD flags = 0);

}  // namespace Util::DataReport2
