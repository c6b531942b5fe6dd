// The server's switch that turns HTTPS on for a range of users.
#pragma once

#include "host/api.h"

inline constexpr char kGroupUpload[] = "GroupUpload";
inline constexpr char kGroupDownload[] = "GroupDownload";

// For one of the two kinds above.
bool IsSupportHttps(LPCSTR kind, LPCWSTR logTag);

// `port` unless it is 0.
inline DWORD PortOrDefault(DWORD port, bool https) {
  constexpr DWORD kHttpPort = 80;
  constexpr DWORD kHttpsPort = 443;
  if (port != 0) return port;
  return https ? kHttpsPort : kHttpPort;
}
