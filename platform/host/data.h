// The host's property bag, array and byte buffer. Use them through the wrappers in bag.h.
#pragma once

#include "host/api.h"

struct IZQArray;
struct IZQData;

struct IZQBuffer : IDispatch {
  RESERVED_SLOTS(7, 5);
  STDMETHOD_(const BYTE*, GetData)() PURE;
  STDMETHOD_(UINT, GetLength)() PURE;
  STDMETHOD(Write)(const void* data, UINT length) PURE;  // Replaces the content with a copy.
};
DECLARE_IID(IZQBuffer, "6B1D5C0E-7A34-4F52-9C18-2E0B8D47A3F1");

// A getter fails, and writes nothing, when the key is absent or holds another kind of value. All
// integers are one kind.
struct IZQDataRead : IDispatch {
  RESERVED_SLOTS(7, 1);
  STDMETHOD(GetBool)(LPCSTR key, BOOL* value) PURE;
  RESERVED_SLOTS(9, 1);
  STDMETHOD(GetByte)(LPCSTR key, BYTE* value) PURE;
  RESERVED_SLOTS(11, 3);
  STDMETHOD(GetWord)(LPCSTR key, WORD* value) PURE;
  RESERVED_SLOTS(15, 3);
  STDMETHOD(GetDWord)(LPCSTR key, DWORD* value) PURE;
  RESERVED_SLOTS(19, 1);
  STDMETHOD(GetInt)(LPCSTR key, int* value) PURE;
  RESERVED_SLOTS(21, 1);
  STDMETHOD(GetUInt64)(LPCSTR key, uint64_t* value) PURE;
  RESERVED_SLOTS(23, 1);
  STDMETHOD(GetInt64)(LPCSTR key, int64_t* value) PURE;
  RESERVED_SLOTS(25, 3);
  STDMETHOD(GetString)(LPCSTR key, BSTR* value) PURE;
  RESERVED_SLOTS(29, 1);
  STDMETHOD(GetBytes)(LPCSTR key, IZQBuffer** value) PURE;
  RESERVED_SLOTS(31, 3);
  STDMETHOD(GetInterface)(LPCSTR key, REFIID iid, void** value) PURE;
  RESERVED_SLOTS(35, 1);
  STDMETHOD(GetGuid)(LPCSTR key, GUID* value) PURE;
  RESERVED_SLOTS(37, 1);
  STDMETHOD(GetPointerValue)(LPCSTR key, uintptr_t* value) PURE;
  RESERVED_SLOTS(39, 12);
  STDMETHOD(CopyTo)(IZQData* target) PURE;
  RESERVED_SLOTS(52, 4);
  STDMETHOD(GetBag)(LPCSTR key, IZQData** value) PURE;
  RESERVED_SLOTS(57, 1);
  STDMETHOD(GetArray)(LPCSTR key, IZQArray** value) PURE;
};
DECLARE_IID(IZQDataRead, "0F6E2B94-51C7-4D08-B3A6-94D1E7C25B60");

// Nested bags, arrays and buffers are shared, not copied. Setting a null one removes the key.
struct IZQData : IZQDataRead {
  RESERVED_SLOTS(59, 1);
  STDMETHOD(SetBool)(LPCSTR key, BOOL value) PURE;
  RESERVED_SLOTS(61, 5);
  STDMETHOD(SetWord)(LPCSTR key, WORD value) PURE;
  RESERVED_SLOTS(67, 3);
  STDMETHOD(SetDWord)(LPCSTR key, DWORD value) PURE;
  RESERVED_SLOTS(71, 1);
  STDMETHOD(SetInt)(LPCSTR key, int value) PURE;
  RESERVED_SLOTS(73, 1);
  STDMETHOD(SetUInt64)(LPCSTR key, uint64_t value) PURE;
  RESERVED_SLOTS(75, 1);
  STDMETHOD(SetInt64)(LPCSTR key, int64_t value) PURE;
  RESERVED_SLOTS(77, 3);
  STDMETHOD(SetString)(LPCSTR key, LPCWSTR value) PURE;
  RESERVED_SLOTS(81, 1);
  STDMETHOD(SetBytes)(LPCSTR key, IZQBuffer* value) PURE;
  RESERVED_SLOTS(83, 3);
  STDMETHOD(SetInterface)(LPCSTR key, IUnknown* value) PURE;
  RESERVED_SLOTS(87, 1);
  STDMETHOD(SetGuid)(LPCSTR key, REFGUID value) PURE;
  RESERVED_SLOTS(89, 1);
  STDMETHOD(SetBag)(LPCSTR key, IZQData* value) PURE;
  RESERVED_SLOTS(91, 5);
  STDMETHOD(SetArray)(LPCSTR key, IZQArray* value) PURE;
};
DECLARE_IID(IZQData, "2C3F29CA-F983-4897-A545-2221773BC5A6");

struct IZQArray : IDispatch {
  RESERVED_SLOTS(7, 7);
  STDMETHOD(GetStringAt)(UINT index, BSTR* value) PURE;
  STDMETHOD(GetBytesAt)(UINT index, IZQBuffer** value) PURE;
  RESERVED_SLOTS(16, 1);
  STDMETHOD(GetBagAt)(UINT index, IZQData** value) PURE;
  RESERVED_SLOTS(18, 6);
  STDMETHOD(GetCount)(UINT* count) PURE;
  RESERVED_SLOTS(25, 12);
  STDMETHOD(AppendString)(LPCWSTR value) PURE;
  STDMETHOD(AppendBytes)(IZQBuffer* value) PURE;
  RESERVED_SLOTS(39, 2);
  STDMETHOD(AppendBag)(IZQData* value) PURE;
};
DECLARE_IID(IZQArray, "45B22163-C1A9-483D-9657-0B6E8CA607C9");

namespace Util::Data {

HOST_API BOOL CreateZQData(IZQData** bag);
HOST_API BOOL CreateZQArray(IZQArray** array);
HOST_API BOOL CreateZQBuffer(IZQBuffer** buffer);
HOST_API BOOL HasField(IZQData* bag, LPCSTR key);
HOST_API BOOL CopyZQDataField(IZQData* from, IZQData* to, LPCSTR key, LPCSTR newKey);

}  // namespace Util::Data

namespace Util::Convert {

// Replaces each text member of the form "@KEY" by that resource text.
HOST_API void ConvertZQDataStringBundle(IZQData* bag);
// The root's attributes become texts, and its children arrays of bags under their names; and so on.
HOST_API BOOL ConvertXMLStrToZQData(LPCWSTR xml, IZQData* bag);

}  // namespace Util::Convert
