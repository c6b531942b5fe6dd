// Telling every extension of an interface the same thing.
#pragma once

#include <string_view>
#include <vector>

#include "host/core.h"

// The extensions at `point` that support the method of `trace`, the text of a call such as
// "OnTaskEvent(dwUin, pData)", in the host's order. A null trace takes them all.
std::vector<CComPtr<IZQExtension>> CollectExtensionRecords(REFGUID point, LPCWSTR trace,
                                                           IZQExtensionFilter* filter);

// The list holds its own references, so extensions may come and go while it is walked.
template <class Interface>
std::vector<CComPtr<Interface>> CollectExtensions(LPCWSTR trace,
                                                  IZQExtensionFilter* filter = nullptr) {
  const auto records = CollectExtensionRecords(__uuidof(Interface), trace, filter);
  std::vector<CComPtr<Interface>> extensions;
  extensions.reserve(records.size());
  for (const auto& record : records) {
    CComPtr<Interface> extension;
    const HRESULT hr = record->GetExtensionObject(__uuidof(Interface), extension.PutVoid());
    if (SUCCEEDED(hr) && extension) extensions.push_back(std::move(extension));
  }
  return extensions;
}

// Calls `method` on each of them and ignores what they answer.
template <class Interface, class... Params, class... Args>
void FanOut(LPCWSTR trace, HRESULT (STDMETHODCALLTYPE Interface::*method)(Params...),
            const Args&... args) {
  for (const auto& extension : CollectExtensions<Interface>(trace)) {
    (extension.Get()->*method)(args...);
  }
}
