// Looking at a document, or working on it, online.
#pragma once

#include "host/chat.h"

enum class DocEntryKind : int { None = 0, OnlinePreview = 1, OnlineEdit = 2, Discuss = 3 };

// Decides which ways to a document a message offers.
struct IDocEntryService : IUnknown {
  STDMETHOD(IsDiscussEnabled)(BOOL* enabled) PURE;
  STDMETHOD(CanDiscussFile)(LPCWSTR fileName, BOOL hasLocalCopy, BOOL* supported) PURE;
  STDMETHOD(ChooseEntries)
  (BOOL canPreview, BOOL canConvert, BOOL canDiscuss, BOOL local, DocEntryKind* link,
   DocEntryKind* menu) PURE;
};
DECLARE_IID(IDocEntryService, "03F0D743-892E-4E3E-9B49-E9739F0FF17E");

enum class DocOrigin : int { GroupFile = 3 };

enum class PreviewExposure : int { LinkShown = 1, LinkUsed = 2 };

// A `file` holds "dwGroupUin", "bsFileName", "dwBizID", "bsFileID" and "bsLocalFilePath".
struct IOnlinePreviewService : IUnknown {
  STDMETHOD(IsPreviewEnabled)(BOOL* enabled, BOOL hasLocalCopy, LPCWSTR fileName) PURE;
  STDMETHOD(AcceptsName)(LPCWSTR fileName, BOOL* accepted) PURE;
  STDMETHOD_(uint64_t, GetSizeLimit)() PURE;
  STDMETHOD(CanPreviewRemote)(DocOrigin origin, IZQData* file, BOOL* possible) PURE;
  STDMETHOD(IsPreparing)(DocOrigin origin, IZQData* file, BOOL* preparing) PURE;
  // The outcome comes later to IOnlinePreviewExt, with the cookie.
  STDMETHOD(StartPreview)(DocOrigin origin, IZQData* file, DWORD* cookie) PURE;
  STDMETHOD(AcceptsType)(BOOL* accepted, LPCWSTR fileName) PURE;
  STDMETHOD(ReportExposure)(DocOrigin origin, PreviewExposure what, BOOL hasLocalCopy, DWORD) PURE;
};
DECLARE_IID(IOnlinePreviewService, "7483290D-C8FF-464B-839C-5F050B0F0DDB");

enum class PreviewEvent : int { Failed = 2, Shown = 3 };

struct IOnlinePreviewExt : IUnknown {
  // A failure's `data` holds "nRetCode", and the request as "dataOrig".
  STDMETHOD(OnPreviewEvent)(DWORD cookie, PreviewEvent event, IZQData* data, BOOL* handled) PURE;
};
DECLARE_IID(IOnlinePreviewExt, "BFFAD438-D070-4957-819E-7613C4C6A34C");

// Knows, or asks, how the user wants a document opened.
struct IDocxOpenTypeService : IUnknown {
  // The answer comes later to IOpenDocxTypeExt, with the cookie.
  STDMETHOD(RequestOpenType)(DocOrigin origin, IZQData* request, DWORD* cookie, BOOL fromMenu) PURE;
  STDMETHOD(ShowFailureTip)(DWORD uin, ChatType type, LPCWSTR localPath, int code) PURE;
};
DECLARE_IID(IDocxOpenTypeService, "5CABFA9E-8ACF-44CB-8636-AB8267149537");

enum class DocxOpenType : int { Online = 1, Local = 2 };

struct IOpenDocxTypeExt : IUnknown {
  STDMETHOD(OnOpenDocxTypeExt)(DWORD cookie, DocxOpenType type) PURE;
};
DECLARE_IID(IOpenDocxTypeExt, "3E889376-1043-4D3F-A0D2-062DB09DE39E");

enum class DocScene : int {
  EditLinkShown = 4,
  EditLinkUsed = 5,
  KeywordTipShown = 15,
  KeywordTipFollowed = 16,
  SimilarNameTipShown = 21,
  SimilarNameTipFollowed = 22,
};

struct ISceneReportExt : IUnknown {
  STDMETHOD(OnReport)(DocScene scene) PURE;
};
DECLARE_IID(ISceneReportExt, "7782CC23-3FC9-4AF6-85C7-114AE8A62848");

namespace Util::Misc {

// `suffix` is in lower case.
HOST_API BOOL CanShowTransToTumbraDocxMenu(LPCWSTR suffix);
HOST_API BOOL IsDocxOpenTypeEnable(ChatType type);
HOST_API BOOL OpenUrlByQuorvexDocsExe(LPCWSTR url, DWORD flags, BOOL activate);

}  // namespace Util::Misc
