// The controls that show a group file in a chat message. The plain one is created by
// CLSID_CGroupFileTaskCtrl, given its message with SetMsgData if it has one, and then created.
#pragma once

#include "host/file_task.h"
#include "host/ui.h"

struct IGroupFileTaskCtrl : IYKControl {
  // Both return the use count before the call. Only the COM count frees a control.
  STDMETHOD_(LONG, AddRefCtrl)() PURE;
  STDMETHOD_(LONG, ReleaseCtrl)() PURE;
  STDMETHOD(FireTaskCtrlEvent)(IZQData* pParam, GroupShareEventType dwEventType) PURE;
  STDMETHOD(SetMsgData)(IZQData* pMsgData, IUnknown* pObjData) PURE;
  STDMETHOD(UpdateTaskId)(DWORD dwGroupId, DWORD dwTaskId) PURE;
  // "remotePath" and "bIsInCombineMsg". A control with nothing to tell gives null.
  STDMETHOD(GetCtrlInfo)(IZQData** ppData) PURE;
  STDMETHOD(CancelTask)(UINT_PTR) PURE;
};
DECLARE_IID(IGroupFileTaskCtrl, "D43E4423-1C5B-4A1B-8736-31267D16EE0C");

// What the rich edit asks of the object that stands for a message.
struct IWBRichAction : IUnknown {
  STDMETHOD(QueryActionEnabled)(BOOL* pbEnabled) PURE;
  STDMETHOD(GetMsgIdentity)(IZQData** ppData) PURE;  // "dwMsgTime" and "dwMsgRand".
};
DECLARE_IID(IWBRichAction, "BA4523E0-491B-43FB-BE82-90B4D200C76C");

struct IGroupFileTaskCtrlExt : IDispatch {
  // Makes the control of a message. The answer holds it as "pObjCtrl", and the message as "pAck".
  STDMETHOD(GetDownloadTaskMsgData)(IZQData* pMsgData, IUnknown* pObjData, IZQData** ppAnswer) PURE;
  // Names the control that is to show the next download of that path.
  STDMETHOD(GetNowDownloadTaskCtrlPtr)
  (IGroupFileTaskCtrl* pCtrl, LPCWSTR remotePath, DWORD dwGroupId) PURE;
  STDMETHOD(GetUploadTaskCtrlPtr)
  (IGroupFileTaskCtrl** ppCtrl, LPCWSTR remotePath, DWORD dwGroupId) PURE;
};
DECLARE_IID(IGroupFileTaskCtrlExt, "C07C0C7A-F147-42FF-A355-45CD66621BBF");
