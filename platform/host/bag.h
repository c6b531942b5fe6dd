// Typed handles to the host's bags, arrays and buffers. Copies share the object. A null handle is
// safe: it reads as empty and ignores writes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "atl/com_ptr.h"
#include "host/data.h"
#include "host/strings.h"

class Array;

template <class Interface>
class DataHandle {
 public:
  DataHandle() = default;
  DataHandle(Interface* object) : m_object(object) {}

  Interface* Get() const { return m_object; }
  operator Interface*() const { return m_object; }
  Interface** Put() { return m_object.Put(); }
  // Hands a new reference to a caller's out parameter.
  HRESULT HandOut(Interface** out) const { return m_object.CopyTo(out); }

 protected:
  CComPtr<Interface> m_object;
};

class Buffer : public DataHandle<IZQBuffer> {
 public:
  using DataHandle::DataHandle;

  static Buffer Create(std::string_view bytes) {
    Buffer buffer;
    if (Util::Data::CreateZQBuffer(buffer.Put())) {
      buffer.m_object->Write(bytes.data(), static_cast<UINT>(bytes.size()));
    }
    return buffer;
  }

  std::string Bytes() const {
    if (!m_object) return {};
    return {reinterpret_cast<const char*>(m_object->GetData()), m_object->GetLength()};
  }
  // The bytes read as UTF-8.
  CZQStringW Text() const { return Util::Convert::Utf8ToWS(Bytes()); }
};

class Bag : public DataHandle<IZQData> {
 public:
  using DataHandle::DataHandle;

  static Bag Create() {
    Bag bag;
    Util::Data::CreateZQData(bag.Put());
    return bag;
  }

  // A new bag with the same members.
  Bag Clone() const {
    Bag copy = Create();
    if (m_object) m_object->CopyTo(copy);
    return copy;
  }

  // The host's helper reads the bag without a test.
  bool Has(LPCSTR key) const { return m_object && Util::Data::HasField(m_object, key); }

  // The member's type follows the value's. A BOOL is an int to C++: pass a bool for a boolean.
  template <class T>
  requires std::is_integral_v<T> || std::is_enum_v<T>
  const Bag& Set(LPCSTR key, T value) const {
    if constexpr (std::is_enum_v<T>) {
      return Set(key, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, bool>) {
      return Write(&IZQData::SetBool, key, value);
    } else if constexpr (sizeof(T) == 8) {
      return std::is_signed_v<T> ? Write(&IZQData::SetInt64, key, value)
                                 : Write(&IZQData::SetUInt64, key, value);
    } else if constexpr (std::is_signed_v<T>) {
      return Write(&IZQData::SetInt, key, value);
    } else {
      return sizeof(T) == 4 ? Write(&IZQData::SetDWord, key, value)
                            : Write(&IZQData::SetWord, key, value);
    }
  }
  // The host takes the text as a BSTR.
  const Bag& Set(LPCSTR key, LPCWSTR text) const {
    return Write(&IZQData::SetString, key, CZQBSTR(CZQStringW(text)).Get());
  }
  const Bag& Set(LPCSTR key, REFGUID guid) const { return Write(&IZQData::SetGuid, key, guid); }
  const Bag& Set(LPCSTR key, IZQData* bag) const { return Write(&IZQData::SetBag, key, bag); }
  const Bag& Set(LPCSTR key, IZQArray* array) const {
    return Write(&IZQData::SetArray, key, array);
  }
  const Bag& Set(LPCSTR key, IZQBuffer* data) const { return Write(&IZQData::SetBytes, key, data); }
  const Bag& SetBytes(LPCSTR key, std::string_view bytes) const {
    return Set(key, Buffer::Create(bytes));
  }
  // A text as protocols carry it: UTF-8 in a byte member.
  const Bag& SetUtf8(LPCSTR key, std::wstring_view text) const {
    return SetBytes(key, Util::Convert::Utf8FromWS(text));
  }
  const Bag& SetInterface(LPCSTR key, IUnknown* object) const {
    return Write(&IZQData::SetInterface, key, object);
  }

  bool GetBool(LPCSTR key, bool fallback = false) const {
    return Read<BOOL>(&IZQData::GetBool, key, fallback);
  }
  BYTE GetByte(LPCSTR key, BYTE fallback = 0) const {
    return Read(&IZQData::GetByte, key, fallback);
  }
  WORD GetWord(LPCSTR key, WORD fallback = 0) const {
    return Read(&IZQData::GetWord, key, fallback);
  }
  DWORD GetDWord(LPCSTR key, DWORD fallback = 0) const {
    return Read(&IZQData::GetDWord, key, fallback);
  }
  int GetInt(LPCSTR key, int fallback = 0) const { return Read(&IZQData::GetInt, key, fallback); }
  uint64_t GetUInt64(LPCSTR key, uint64_t fallback = 0) const {
    return Read(&IZQData::GetUInt64, key, fallback);
  }
  int64_t GetInt64(LPCSTR key, int64_t fallback = 0) const {
    return Read(&IZQData::GetInt64, key, fallback);
  }
  template <class Enum>
  Enum GetEnum(LPCSTR key, Enum fallback = {}) const {
    return static_cast<Enum>(GetInt(key, static_cast<int>(fallback)));
  }
  uintptr_t GetPointerValue(LPCSTR key) const {
    return Read<uintptr_t>(&IZQData::GetPointerValue, key, 0);
  }
  GUID GetGuid(LPCSTR key) const { return Read(&IZQData::GetGuid, key, GUID{}); }

  CZQStringW GetString(LPCSTR key, LPCWSTR fallback = nullptr) const {
    const auto text = ReadOwned<CZQBSTR>(&IZQData::GetString, key);
    return text.Get() ? CZQStringW(text) : CZQStringW(fallback);
  }
  Buffer GetBuffer(LPCSTR key) const { return ReadOwned<Buffer>(&IZQData::GetBytes, key); }
  std::string GetBytes(LPCSTR key) const { return GetBuffer(key).Bytes(); }
  CZQStringW GetUtf8(LPCSTR key) const { return GetBuffer(key).Text(); }
  Bag GetBag(LPCSTR key) const { return ReadOwned<Bag>(&IZQData::GetBag, key); }
  Array GetArray(LPCSTR key) const;
  template <class Interface>
  CComPtr<Interface> GetInterface(LPCSTR key) const {
    CComPtr<Interface> object;
    if (m_object) m_object->GetInterface(key, __uuidof(Interface), object.PutVoid());
    return object;
  }

 private:
  template <class Setter, class T>
  const Bag& Write(Setter setter, LPCSTR key, const T& value) const {
    if (m_object) (Get()->*setter)(key, value);
    return *this;
  }
  template <class T, class Getter>
  T Read(Getter getter, LPCSTR key, T value) const {
    if (m_object) (Get()->*getter)(key, &value);
    return value;
  }
  template <class Owner, class Getter>
  Owner ReadOwned(Getter getter, LPCSTR key) const {
    Owner value;
    if (m_object) (Get()->*getter)(key, value.Put());
    return value;
  }
};

class Array : public DataHandle<IZQArray> {
 public:
  using DataHandle::DataHandle;

  static Array Create() {
    Array array;
    Util::Data::CreateZQArray(array.Put());
    return array;
  }
  static Array Of(const std::vector<CZQStringW>& texts) {
    Array array = Create();
    for (const CZQStringW& text : texts) array.Append(text);
    return array;
  }

  const Array& Append(LPCWSTR text) const { return Add(&IZQArray::AppendString, text); }
  const Array& Append(IZQData* bag) const { return Add(&IZQArray::AppendBag, bag); }
  const Array& Append(IZQBuffer* buffer) const { return Add(&IZQArray::AppendBytes, buffer); }

  UINT Count() const {
    UINT count = 0;
    if (m_object) m_object->GetCount(&count);
    return count;
  }

  // An element that is absent or of another kind reads as empty.
  CZQStringW StringAt(UINT index) const { return At<CZQBSTR>(&IZQArray::GetStringAt, index); }
  Buffer BufferAt(UINT index) const { return At<Buffer>(&IZQArray::GetBytesAt, index); }
  Bag BagAt(UINT index) const { return At<Bag>(&IZQArray::GetBagAt, index); }
  std::vector<CZQStringW> Strings() const { return All(&Array::StringAt); }
  std::vector<Bag> Bags() const { return All(&Array::BagAt); }

 private:
  template <class Appender, class T>
  const Array& Add(Appender appender, T value) const {
    if (m_object) (Get()->*appender)(value);
    return *this;
  }
  template <class Owner, class Getter>
  Owner At(Getter getter, UINT index) const {
    Owner value;
    if (m_object) (Get()->*getter)(index, value.Put());
    return value;
  }
  template <class T>
  std::vector<T> All(T (Array::*at)(UINT) const) const {
    std::vector<T> values;
    for (UINT i = 0, count = Count(); i < count; ++i) values.push_back((this->*at)(i));
    return values;
  }
};

inline Array Bag::GetArray(LPCSTR key) const { return ReadOwned<Array>(&IZQData::GetArray, key); }
