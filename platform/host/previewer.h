// Looking at a group file without downloading it, through the preview service's web page.
#pragma once

#include "host/data.h"
#include "host/strings.h"

// The plug-in implements this, and the host offers it as a service.
struct IGroupFilePreviewerMgr : IUnknown {
  // `request` has "strRemotePath", "strBusinessId", "dwGroupId", "strFileName" and "strSource".
  // Fails while an earlier request waits for its reply.
  STDMETHOD(OpenPreview)(UINT_PTR reserved, IZQData* request) PURE;
  // Whether the server's configuration admits a file of that name and size.
  STDMETHOD_(BOOL, LoadPreviewConfig)(LPCWSTR fileName, DWORD fileSize) PURE;
  // The preview window says that the user has closed it.
  STDMETHOD_(BOOL, SetOwnerValue)(BOOL viewerClosed) PURE;
};
DECLARE_IID(IGroupFilePreviewerMgr, "63E12774-F4BA-4B48-B44F-A642A1FB9D6A");

// The "bkn" by which a form shows the preview service that its sender knows the session key: the
// key's 32-bit FNV-1a hash.
constexpr DWORD DeriveFormToken(std::wstring_view sessionKey) {
  DWORD token = 2166136261;
  for (const wchar_t character : sessionKey) token = (token ^ character) * 16777619;
  return token;
}

namespace Util::URL {

// Whether a host name lies in one of the maker's own domains.
HOST_API BOOL IsQuorvexUrl(LPCWSTR host);

}  // namespace Util::URL
