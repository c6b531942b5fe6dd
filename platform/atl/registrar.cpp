#include "atl/registrar.h"

#include <string>

#include "atl/guid.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;  // NOLINT(bugprone-reserved-identifier): the linker's

namespace ATL {
namespace {

struct RegistryValue {
  std::wstring key;
  std::wstring text;
  const wchar_t* name = nullptr;
};

std::wstring ModulePath() {
  std::wstring path(UNICODE_STRING_MAX_CHARS, L'\0');
  path.resize(GetModuleFileNameW(reinterpret_cast<HMODULE>(&__ImageBase), path.data(),
                                 static_cast<DWORD>(path.size())));
  return path;
}

std::wstring ClassKey(REFCLSID clsid) { return L"CLSID\\" + GuidToText(clsid); }

std::wstring VersionedProgId(const ClassRegistration& registration) {
  return std::wstring(registration.progId) + L".1";
}

}  // namespace

HRESULT RegisterComClass(REFCLSID clsid, REFGUID libId, const ClassRegistration& registration) {
  const std::wstring progId = registration.progId;
  const std::wstring versioned = VersionedProgId(registration);
  const std::wstring classKey = ClassKey(clsid);
  const RegistryValue values[] = {
      {versioned, registration.description},
      {versioned + L"\\CLSID", GuidToText(clsid)},
      {progId, registration.description},
      {progId + L"\\CLSID", GuidToText(clsid)},
      {progId + L"\\CurVer", versioned},
      {classKey, registration.description},
      {classKey, L"", L"AppID"},  // An in-process server has no application of its own.
      {classKey + L"\\ProgID", versioned},
      {classKey + L"\\VersionIndependentProgID", progId},
      {classKey + L"\\Programmable", L""},
      {classKey + L"\\InprocServer32", ModulePath()},
      {classKey + L"\\InprocServer32", registration.threadingModel, L"ThreadingModel"},
      {classKey + L"\\TypeLib", GuidToText(libId)},
  };
  for (const RegistryValue& value : values) {
    const size_t bytes = (value.text.size() + 1) * sizeof(wchar_t);
    const LSTATUS status = RegSetKeyValueW(HKEY_CLASSES_ROOT, value.key.c_str(), value.name, REG_SZ,
                                           value.text.c_str(), static_cast<DWORD>(bytes));
    if (status != ERROR_SUCCESS) return HRESULT_FROM_WIN32(status);
  }
  return S_OK;
}

HRESULT UnregisterComClass(REFCLSID clsid, const ClassRegistration& registration) {
  const std::wstring keys[] = {registration.progId, VersionedProgId(registration), ClassKey(clsid)};
  for (const std::wstring& key : keys) {
    const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
      return HRESULT_FROM_WIN32(status);
    }
  }
  return S_OK;
}

}  // namespace ATL
