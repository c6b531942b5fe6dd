#include "clouddrive/shared/trusted_origins.h"

#include <algorithm>
#include <ranges>

#include "frame/hostsdk/host_access.h"

namespace {

constexpr std::wstring_view kSchemeEnd = L"://";

constexpr struct {
  std::wstring_view scheme;
  std::wstring_view port;
} kDefaultPorts[] = {{L"http:", L":80"}, {L"https:", L":443"}};

// Empty for an address that has none. A user name stays in, so that such an address matches
// nothing.
std::wstring OriginOf(std::wstring_view address) {
  const size_t scheme = address.find(kSchemeEnd);
  if (scheme == address.npos) return {};
  std::wstring origin(address.substr(0, address.find_first_of(L"/?#", scheme + kSchemeEnd.size())));
  // Only ASCII: a full case mapping would turn some foreign letters into Latin ones.
  for (wchar_t& c : origin) c = c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c;

  for (const auto& usual : kDefaultPorts) {
    if (origin.starts_with(usual.scheme) && origin.ends_with(usual.port)) {
      origin.resize(origin.size() - usual.port.size());
    }
  }
  return origin;
}

}  // namespace

bool ShowsTrustedPage(IYKWebControl* web, LPCWSTR originsKey) {
  CZQBSTR address;
  if (!web || FAILED(web->GetCurrentUrl(address.Put()))) return false;
  const std::wstring origin = OriginOf(address.View());
  const CZQStringW trusted = LoadText(originsKey);
  return !origin.empty() &&
         std::ranges::any_of(std::views::split(trusted.View(), L' '), [&](const auto& entry) {
           return OriginOf({entry.begin(), entry.end()}) == origin;
         });
}
