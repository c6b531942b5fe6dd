// How the plug-in loads the cloud SDK and introduces itself to it.
#pragma once

#include "host/strings.h"

inline constexpr wchar_t kCloudSdkLog[] = L"CirrumTrellin";

struct SdkClient {
  static constexpr wchar_t kName[] = L"PCMivo";
  static constexpr wchar_t kPlatform[] = L"windows";
  static constexpr wchar_t kId[] = L"KPC_TRELLIN";

  // The folder for the SDK's own data.
  static CZQStringW Root();
  static CZQStringW Version();
};

// From the file beside the host's programs, else as a registered class. `wrapper` is for the log.
bool LoadSdkObject(LPCWSTR wrapper, REFCLSID clsid, REFIID iid, void** object);
