/*
 * Takes the records of an extension point and erases those that lack the traced method or that the
 * filter excludes; without the point the list is empty.
 */
#include "frame/hostsdk/fan_out.h"

#include "frame/hostsdk/host_access.h"

std::vector<CComPtr<IZQExtension>> CollectExtensionRecords(REFGUID point, LPCWSTR trace,
                                                           IZQExtensionFilter* filter) {
  std::vector<CComPtr<IZQExtension>> records;
  if (const auto extensionPoint = GetExtensionPoint(point)) extensionPoint->GetExtensions(records);

  const std::wstring_view call = trace ? trace : L"";
  wchar_t method[512] = {};
  // "OnTaskEvent(dwUin, pData)" gives "OnTaskEvent". At most 511 characters are copied, so the
  // zeroed buffer keeps its terminator.
  call.substr(0, call.find(L'(')).copy(method, ARRAYSIZE(method) - 1);

  std::erase_if(records, [&](const CComPtr<IZQExtension>& record) {
    return (trace && !record->SupportsMethod(method)) || (filter && filter->Excludes(record));
  });
  return records;
}
