// Offering the host's downloads to an external download program.
#pragma once

#include "host/ui.h"

// Whoever takes a download sets `handled`.
struct IUserDownloadExt : IUnknown {
  STDMETHOD(DownloadByUrl)(LPCWSTR url, BOOL* handled) PURE;
  STDMETHOD(DownloadFile)(LPCWSTR path, BOOL* handled, IZQData* request) PURE;
  STDMETHOD(IsDownloadLinkToRich)(LPCWSTR url, int frameType, BOOL* isDownload) PURE;
};
DECLARE_IID(IUserDownloadExt, "2A68E164-0DCA-4954-8B89-3D64C1A1FE5A");

struct IDownloadAssistantExt : IUnknown {};
DECLARE_IID(IDownloadAssistantExt, "8ADF8EE1-0227-44D7-B350-3BA59C1F9305");

enum class AssistantClientState : DWORD { Offline = 0, Online = 1, Exiting = 2 };

struct IDownloadAssistantMgr : IUnknown {
  STDMETHOD(StartDownload)(LPCWSTR url, LPCWSTR report) PURE;
  STDMETHOD(StartDownloadBT)(LPCWSTR path, IZQData* request) PURE;
  STDMETHOD(StartDownloadByJson)(LPCWSTR json, LPCWSTR report) PURE;
  STDMETHOD(CanDownloadFile)(LPCWSTR path, BOOL* can, IZQData* request) PURE;
  // Whether the URL looks like a download, be the program there or not.
  STDMETHOD(IsUsable)(LPCWSTR url, int frameType, BOOL* usable) PURE;
  STDMETHOD(GetUnCompletedTaskCount)(UINT* count) PURE;
  STDMETHOD(SetClientState)(AssistantClientState state) PURE;
  STDMETHOD(ReservedA)(LPARAM) PURE;
  STDMETHOD(ReservedB)(LPARAM) PURE;
  STDMETHOD(OnLoginOk)() PURE;
  STDMETHOD(ShowDownloadAssistant)(BOOL offerInstall) PURE;
  STDMETHOD(HasUnCompletedTasks)(BOOL* has) PURE;
};
DECLARE_IID(IDownloadAssistantMgr, "2E0F99FA-F2AC-4B4A-BA09-DBB5A261FF8C");

inline constexpr YKEventId kTipsCheckDetailsEvent{0};
inline constexpr YKEventId kTipsContinueEvent{1};
inline constexpr YKEventId kTipsTimedOutEvent{2};

// The tip about unfinished downloads. It raises those events; its owner decides what they do.
struct IDownloadTaskTips : IYKControl {
  STDMETHOD(ShowTips)(UINT count) PURE;
  STDMETHOD(CloseTips)() PURE;
};
DECLARE_IID(IDownloadTaskTips, "265F50C6-946C-40AE-937B-54D93A460BFA");
