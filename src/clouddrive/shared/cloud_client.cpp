#include "clouddrive/shared/cloud_client.h"

#include "frame/hostsdk/handles.h"
#include "frame/hostsdk/host_access.h"
#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/shell.h"
#include "host/account.h"
#include "host/install.h"

namespace {

// The client is a 32-bit program, so that view of the registry goes first.
CZQStringW InstalledClientPath() {
  for (const REGSAM view : {KEY_WOW64_32KEY, 0}) {
    HKEY opened = nullptr;
    RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Quorvex\\Cirrum", 0, KEY_READ | view, &opened);
    const UniqueKey key(opened);
    wchar_t folder[MAX_PATH] = {};
    DWORD bytes = sizeof folder;
    if (key && RegGetValueW(key.get(), nullptr, L"Install", RRF_RT_REG_SZ, nullptr, folder,
                            &bytes) == ERROR_SUCCESS) {
      return CZQStringW(folder) + L"bin\\cirrum.exe";
    }
  }
  return {};
}

}  // namespace

bool LaunchCloudClient() {
  const CZQStringW program = InstalledClientPath();
  const auto login = GetHostService<IZQLoginInfo>();
  if (!login || !FS::IsFileExist(MakeOSRootPath(program))) return false;

  // The client expects the signature on its command line, and the uin as a signed number.
  Buffer signature;
  login->GetBuffer("buf32ByteValueAddedSignature", signature.Put());
  WinShell::Open(program,
                 CZQStringW::Format(L"/uin %d /key %s /trellin", Util::Contact::GetSelfUin(),
                                    Util::Encode::Encode16(signature.Bytes())));
  return true;
}

bool RequestCloudClientInstall() {
  const auto installer = GetHostService<IClickInstall>();
  if (!installer) return false;
  installer->Install(Bag::Create()
                         .Set("strMoudleName", LoadText(L"IDS_Cirrum_ModuleName"))
                         .Set("strServerMoudleName", kCloudClientModule)
                         .Set("strDetails", LoadText(L"IDS_Cirrum_Description"))
                         .Set("bHasLinkOnNet", false));
  return true;
}
