/*
 * Takes group-file paths and links apart and puts them together, as pure text work without shared
 * state. ParseRemotePath is strict and gives nothing for a malformed path, while
 * GetFileIdFromRemotePath and ParseGroupFileLink fall back to the text they were given.
 */
#include "frame/hostsdk/groupshare/remote_path.h"

namespace {

constexpr std::wstring_view kBusMarkers[] = {L"/102", L"/104", L"/105", L"/2"};

}  // namespace

std::optional<RemotePath> ParseRemotePath(std::wstring_view path) {
  if (!path.starts_with(L'/')) return std::nullopt;
  const size_t slash = path.find_first_not_of(L"0123456789", 1);
  // The first test covers both a path of digits alone, where the search gives npos, and a slash
  // with nothing behind it. "/102/abc" has its slash at 4, which gives bus 102 and file id "/abc".
  if (slash >= path.size() - 1 || path[slash] != L'/') return std::nullopt;
  int32_t busId = 0;
  if (!Util::Convert::StringToInt(path.substr(1, slash - 1), busId)) return std::nullopt;
  return RemotePath{static_cast<DWORD>(busId), path.substr(slash)};
}

CZQStringW MakeRemotePath(BusId bus, const CZQStringW& fileId) {
  return CZQStringW::Format(L"/%u%s", bus, fileId);
}

CZQStringW NormaliseRemotePath(const CZQStringW& path) {
  for (const BusId bus : {BusId::Standard, BusId::Upgraded}) {
    const CZQStringW prefix = MakeRemotePath(bus, L"/");
    const CZQStringW doubled = MakeRemotePath(bus, L"//");
    // "/102/abc" becomes "/102//abc". A path that already has the doubled form is left alone, so a
    // second pass changes nothing.
    if (path.Find(doubled) < 0 && path.View().starts_with(prefix.View())) {
      return doubled + path.Mid(prefix.GetLength());
    }
  }
  return path;
}

CZQStringW GetFileIdFromRemotePath(std::wstring_view path) {
  // A file id may itself begin like a marker, so the first segment goes before any search.
  const std::wstring_view firstSegment = path.substr(0, path.find(L'/', 1));
  // "/104/102abc" gives "/102abc" here; the search below would try "/102" first and give only
  // "abc".
  for (const std::wstring_view marker : kBusMarkers) {
    if (firstSegment == marker) return path.substr(marker.size());
  }
  for (const std::wstring_view marker : kBusMarkers) {
    if (const auto fileId = FindTextAfter(path, marker)) return *fileId;
  }
  return path;
}

std::optional<CZQStringW> FindTextAfter(std::wstring_view text, std::wstring_view marker) {
  const size_t at = text.find(marker);
  if (at == std::wstring_view::npos) return std::nullopt;
  return text.substr(at + marker.size());
}

GroupFileLink ParseGroupFileLink(std::wstring_view link) {
  const std::wstring_view address = link.substr(0, link.find(L'$'));
  // The earlier marker holds, since a file id may itself begin with "102".
  size_t start = address.find(L"!102");
  // npos is the largest value, so a marker that is absent never counts as the earlier one. In
  // "x/!104!102z" the "/!" at 1 beats the "!102" at 6, and the path becomes "/104/102z".
  if (const size_t slash = address.find(L"/!"); slash < start) start = slash + 1;

  const bool hasMarker = start != std::wstring_view::npos;
  CZQStringW remotePath = hasMarker ? address.substr(start) : address;
  return {hasMarker, remotePath.Replace(L"!", L"/"), FindTextAfter(link, L"$").value_or(L"")};
}
