// What the host can do with a file: open it, forward it, collect it, send it to the user's other
// devices, save it to the cloud drive.
#pragma once

#include "host/chat.h"
#include "host/core.h"

struct IFileOpenService : IUnknown {
  RESERVED_SLOTS(3, 1);
  // `handled` stays FALSE for a file that the service leaves to others.
  STDMETHOD(OpenLocalFile)(LPCWSTR path, BOOL* handled, DWORD flags) PURE;
};
DECLARE_IID(IFileOpenService, "D73E5DBC-4385-4DCF-8038-894B96CED4DC");

struct IFileForwardExt : IUnknown {
  RESERVED_SLOTS(3, 3);
  STDMETHOD(ShowFileForwardWin)(IZQData* file) PURE;
};
DECLARE_IID(IFileForwardExt, "9307CE49-F7B5-4337-BDAD-AAFF1F41809A");

enum class CollectionKind : int { File = 4 };

struct ICollectionService : IUnknown {
  // The callback comes later; what it is given goes back to ShowResult, with a screen point.
  STDMETHOD(AddItem)(CollectionKind kind, IZQData* item, IZQCallback* callback) PURE;
  RESERVED_SLOTS(4, 32);
  RESERVED_SLOTS(36, 32);
  RESERVED_SLOTS(68, 21);
  STDMETHOD(ShowResult)(UINT_PTR code, IZQData* data, LONG x, LONG y) PURE;
};
DECLARE_IID(ICollectionService, "4B8A7FDD-8F52-4DE0-8ABF-7B54D4817EB9");

struct IPairlaneService : IUnknown {
  RESERVED_SLOTS(3, 2);
  STDMETHOD(SendFile)(IZQData* file) PURE;
};
DECLARE_IID(IPairlaneService, "6912A5D9-1FB7-49FF-A9E3-AFDC0204A7BF");

// Its answers come later, to INubiletTransferFileEvent.
struct ICirrumTransferService : IDispatch {
  // The server copies the file. The event carries the members of `context`.
  STDMETHOD(SaveGroupFile)
  (DWORD groupCode, DWORD flags, DWORD busId, LPCWSTR fileId, uint64_t fileSize, LPCWSTR fileName,
   IZQData* context) PURE;
  STDMETHOD(RequestPreviewType)(LPCWSTR appId) PURE;
  RESERVED_SLOTS(9, 19);
  STDMETHOD(FillFailureNotice)(int code, LPCWSTR fileName, uint64_t fileSize, IZQData* notice) PURE;
  STDMETHOD(ShowFailureNotice)(DWORD uin, ChatType type, IZQData* notice) PURE;
};
DECLARE_IID(ICirrumTransferService, "5BC5F6BF-9B68-41F4-BB0F-DF98A5AEB521");

// "uint32_sub_cmd" of the two answers.
inline constexpr DWORD kPreviewTypeSubCmd = 12;
inline constexpr DWORD kSaveGroupFileSubCmd = 14;

struct INubiletTransferFileEvent : IUnknown {
  STDMETHOD(OnEvent)(IZQData* data) PURE;
};
DECLARE_IID(INubiletTransferFileEvent, "F45D9C88-A6A3-4E53-9CB1-A80541ED02A1");

namespace Util::Misc {

// With `showInFolder`, shows the file in its folder instead of running it.
HOST_API BOOL QuicExec(LPCWSTR path, BOOL showInFolder);

}  // namespace Util::Misc

namespace Util::File {

HOST_API BOOL OpenFolder(LPCWSTR folder);
HOST_API BOOL OpenParentFolder(LPCWSTR path, BOOL selectFile);

}  // namespace Util::File

namespace Util::Misc::File {

HOST_API BOOL OpenFileInIM(LPCWSTR path);

}  // namespace Util::Misc::File
