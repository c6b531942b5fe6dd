// Actions that a server pushes, and the links in messages that lead to the same ends.
#pragma once

#include "host/core.h"

inline constexpr GUID kServerPushSource = ATL::Guid("0118FE06-D4B4-4541-A5BE-F704A7CDBC1E");
inline constexpr GUID kDownloadGroupFileAction = ATL::Guid("37CE6CC9-6466-44A8-AEA1-7AE993405E61");
inline constexpr char kDownloadGroupFileMessage[] =
    "quorvex.im.cs.cmd0x6ff.subcmd0xc00.MsgParamDownloadGroupSharedFile";

// "guidLink" of a clicked link.
inline constexpr GUID kGroupFileLink = ATL::Guid("95991DEA-A1FE-46FE-A3EF-780AF481F613");
inline constexpr GUID kDismissTipLink = ATL::Guid("3E254503-78D7-48B8-8F3E-A163A6B15C46");

// The host passes the two ids as pointers, and may pass null.
struct IServerConfigurableActionExt : IUnknown {
  STDMETHOD(OnAction)
  (const GUID* source, IZQData* parameters, const GUID* action, void* context,
   IZQBuffer* message) PURE;
};
DECLARE_IID(IServerConfigurableActionExt, "2DDD0059-A137-4375-9A0A-9D8CA27D8A4C");

// Lets through the extensions that are configured for one action.
struct IZQActionFilter : IZQExtensionFilter {
  // "string_src_id" and "string_extension_id", each a GUID as text.
  STDMETHOD(Configure)(IZQData* ids) PURE;
};
DECLARE_IID(IZQActionFilter, "8BAB28A5-8F28-4B94-82E5-523BF48B1AB7");
