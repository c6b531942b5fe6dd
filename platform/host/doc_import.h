// Turning files into online documents.
#pragma once

#include "host/chat.h"

struct IDocFileImportSink : IUnknown {
  STDMETHOD(OnBeginImport)(IZQData* request) PURE;
  // The request's "pCustomData" members, and "strDocURL", which is empty after a failure.
  STDMETHOD(OnEndImport)(IZQData* result) PURE;
};
DECLARE_IID(IDocFileImportSink, "3788FFDA-3A01-49CA-AE13-B3BE9DF1232B");

struct IDocImportService : IUnknown {
  STDMETHOD(TransBuddyChatFileToTumbraDocx)(IZQData* request, IDocFileImportSink* sink) PURE;
  STDMETHOD(TransGroupChatFileToTumbraDocx)(IZQData* request, IDocFileImportSink* sink) PURE;
  STDMETHOD(TransDiscussChatFileToTumbraDocx)(IZQData* request, IDocFileImportSink* sink) PURE;
};
DECLARE_IID(IDocImportService, "4DDAD0F5-E5F7-419D-AB70-D5B79A89A5DD");

// An extension that has no answer leaves the out value alone.
struct IDocFileImportExt : IUnknown {
  RESERVED_SLOTS(3, 4);
  STDMETHOD(GetShowGuideTipFlag)(LPCWSTR suffix, BOOL* show) PURE;
  STDMETHOD(OnCreateGuideTip)() PURE;
  STDMETHOD(IsCustomKeyExists)(IZQBuffer* key, BOOL* exists) PURE;
  STDMETHOD(IsDocDiscussCustomKeyExists)(IZQBuffer* key, BOOL* exists) PURE;
  STDMETHOD(GetDocFileTypeByFileName)(LPCWSTR fileName, int* type) PURE;
  RESERVED_SLOTS(12, 4);
  STDMETHOD(IsTransToTumbraDocxSupportedFileType)(LPCWSTR suffix, BOOL* supported) PURE;
  STDMETHOD(OnNeedImportDocsForDiscuss)(IZQData* data) PURE;
  STDMETHOD(OnNeedImportDocsForBuddy)(IZQData* data) PURE;
};
DECLARE_IID(IDocFileImportExt, "C59C4986-CF08-48F9-BB8B-D635DD8B6DE3");

// The plug-in's own document-message manager, which the host also offers as a service.
struct IDocMsgMgr : IDispatch {
  // S_FALSE when the message was written, S_OK when `data` names no file.
  STDMETHOD(ShowMsg2Ambo)(DWORD uin, ChatType chatType, IZQData* data) PURE;
};
DECLARE_IID(IDocMsgMgr, "80CAA6A0-3CBD-4A22-9F79-D8942F5FD78C");
