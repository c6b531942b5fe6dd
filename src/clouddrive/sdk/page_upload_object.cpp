#include "clouddrive/sdk/page_upload_object.h"

#include "clouddrive/sdk/callback_switch.h"
#include "clouddrive/sdk/legacy_transfer_events.h"
#include "clouddrive/sdk/quit_action.h"
#include "clouddrive/sdk/sdk_client.h"
#include "clouddrive/sdk/upload_wrapper.h"
#include "frame/hostsdk/log.h"
#include "host/account.h"

namespace {

constexpr DWORD kAppId = 1013;

CZQStringW MakeSignKey(const CZQStringW& path, int signId) {
  Json::Value request;
  request["fileID"] = JsonText(path);
  request["fileType"] = 0;
  request["sha1Id"] = signId;
  return WriteJson(request);
}

// The page reads codes and ids as unsigned.
Json::Value Unsigned(int value) { return static_cast<Json::UInt>(value); }

}  // namespace

template <class Work>
HRESULT CIEVrxWrapper::WithSdk(Work work) {
  return m_wrapper || SUCCEEDED(Init()) ? NoThrow(work) : E_FAIL;
}

CIEVrxWrapper::CIEVrxWrapper() {
  using Event = IPXUploadEventSink;
  m_sdkSink.Bind<&Event::OnUploadCancelled>(this, &CIEVrxWrapper::OnUploadCancelled);
  m_sdkSink.Bind<&Event::OnUploadProgress>(this, &CIEVrxWrapper::OnUploadProgress);
  m_sdkSink.Bind<&Event::OnUploadFinish>(this, &CIEVrxWrapper::OnUploadFinish);
  m_sdkSink.Bind<&Event::CaclSHAProgress>(this, &CIEVrxWrapper::CaclSHAProgress);
  m_sdkSink.Bind<&Event::CalcSHAFinish>(this, &CIEVrxWrapper::CalcSHAFinish);
}

STDMETHODIMP CIEVrxWrapper::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* arguments, VARIANT*,
                                   EXCEPINFO*, UINT*) {
  if (!arguments || arguments->cArgs == 0) return DISP_E_BADPARAMCOUNT;
  const VARIANT& first = arguments->rgvarg[0];
  const auto legacy =
      Query<ILegacyTransferEvent>(first.vt == VT_DISPATCH ? first.pdispVal : nullptr);
  return NoThrow([&] {
    const auto event = legacy ? TranslateLegacyEvent(*legacy) : std::nullopt;
    if (const auto sink = m_eventSink; sink && event) {
      sink->OnCallBackEvent(event->type, event->localId, event->json);
    }
  });
}

STDMETHODIMP CIEVrxWrapper::Init() {
  return NoThrow([this] {
    m_registry = {};
    m_wrapper.Reset();
    const CComPtr<IPXUploadWrapper> wrapper = Make<CPXUploadWrapper>();
    if (FAILED(wrapper->Init(CZQBSTR(SdkClient::Root()).Get(), CZQBSTR(SdkClient::kName).Get(),
                             CZQBSTR(SdkClient::kPlatform).Get(),
                             CZQBSTR(SdkClient::Version()).Get(), CZQBSTR(SdkClient::kId).Get(), 0,
                             kAppId))) {
      return E_FAIL;
    }
    CQuitAction::Watch(this, CPXUploadWrapper::SdkObject());
    wrapper->SetEventSink(SwitchToMainLoop(m_sdkSink.Get()));
    m_wrapper = wrapper;
    return S_OK;
  });
}

STDMETHODIMP CIEVrxWrapper::UnInit() {
  CancelAll();
  if (const auto wrapper = std::move(m_wrapper)) wrapper->UnInit();
  return S_OK;
}

STDMETHODIMP CIEVrxWrapper::ReleaseExitHold() {
  CQuitAction::ReleaseTransfer();
  return S_OK;
}

STDMETHODIMP CIEVrxWrapper::SetEventSink(IIEVrxEventSink* sink) {
  if (sink) m_eventSink = sink;
  return S_OK;
}

STDMETHODIMP CIEVrxWrapper::FileSign(LPCWSTR path, VARIANT, int* signId) {
  if (!signId) return E_POINTER;
  return WithSdk([&] {
    const int id = ++m_lastSignId;
    const CZQStringW key = MakeSignKey(path, id);
    if (const HRESULT hr = m_wrapper->CalcSha(CZQBSTR(key).Get()); FAILED(hr)) return hr;
    m_registry.SetRecord(key, {.signId = id});
    *signId = id;
    return S_OK;
  });
}

STDMETHODIMP CIEVrxWrapper::StopFileSign(int signId, int*) {
  return WithSdk([&] {
    const CZQStringW key = m_registry.GetSignKeyById(signId);
    m_wrapper->StopCalcSha(CZQBSTR(key).Get());
    m_registry.RemoveRecord(key);
  });
}

STDMETHODIMP CIEVrxWrapper::UploadFile(LPCWSTR, int, LPCWSTR, LPCWSTR, LPCWSTR path, LPCWSTR,
                                       VARIANT, int*) {
  LogError(kCloudSdkLog, L"UploadFile bsPath:%s", path);
  return E_FAIL;
}

STDMETHODIMP CIEVrxWrapper::UploadFileV2(LPCWSTR, int, LPCWSTR, LPCWSTR, LPCWSTR path, LPCWSTR,
                                         VARIANT, DWORD, DWORD, int*) {
  LogError(kCloudSdkLog, L"UploadFileV2 bsPath:%s", path);
  return E_FAIL;
}

STDMETHODIMP CIEVrxWrapper::UploadFileV3(LPCWSTR server, int port, LPCWSTR checkKey, LPCWSTR fileId,
                                         LPCWSTR extra, int secure, int signId, int* uploadId) {
  if (!uploadId) return E_POINTER;
  return WithSdk([&] {
    const CZQStringW signKey = m_registry.GetSignKeyById(signId);
    const auto record = m_registry.GetRecord(signKey);
    if (record.signId == 0) return E_FAIL;

    const int id = ++m_lastUploadId;
    const std::vector<CZQBSTR> shaTexts(record.shas.begin(), record.shas.end());
    std::vector<LPCWSTR> shas;
    for (const CZQBSTR& sha : shaTexts) shas.push_back(sha.Get());
    CZQBSTR uploadKey;
    HRESULT hr = m_wrapper->Upload(
        Util::Contact::GetSelfUin(), CZQBSTR(signKey).Get(), CZQBSTR(checkKey).Get(), shas.data(),
        static_cast<int>(shas.size()), CZQBSTR(server).Get(), CZQBSTR(fileId).Get(), port,
        secure > 0, CZQBSTR(extra).Get(), 0, 0, 0, uploadKey.Put());
    if (SUCCEEDED(hr)) hr = StartUpload(signKey, uploadKey, id);
    if (SUCCEEDED(hr)) *uploadId = id;
    return hr;
  });
}

// After a failure the hash stays, so that the page can try again.
HRESULT CIEVrxWrapper::StartUpload(const CZQStringW& signKey, const CZQStringW& uploadKey, int id) {
  if (const HRESULT hr = m_wrapper->StartUpload(CZQBSTR(uploadKey).Get()); FAILED(hr)) return hr;
  auto record = m_registry.GetRecord(signKey);
  record.uploadId = id;
  m_registry.SetRecord(signKey, std::move(record));
  m_registry.SetUploadId(uploadKey, id);
  return S_OK;
}

STDMETHODIMP CIEVrxWrapper::StopUpload(int uploadId, int* result) {
  if (!result) return E_POINTER;
  return WithSdk([&] {
    const CZQStringW key = m_registry.GetUploadKeyById(uploadId);
    *result = key.IsEmpty() ? -1 : 0;
    return key.IsEmpty() ? E_FAIL : m_wrapper->CancelUpload(CZQBSTR(key).Get());
  });
}

STDMETHODIMP CIEVrxWrapper::CancelAll() {
  if (!m_wrapper) return S_OK;
  return NoThrow([this] {
    for (const auto& [key, id] : m_registry.SnapshotUploads()) {
      m_wrapper->CancelUpload(CZQBSTR(key).Get());
    }
    m_registry.ClearUploads();
  });
}

void CIEVrxWrapper::OnUploadCancelled(LPCWSTR uploadKey) { m_registry.RemoveUpload(uploadKey); }

HRESULT CIEVrxWrapper::OnUploadProgress(LPCWSTR uploadKey, PXUploadProgress progress) {
  if (!m_eventSink) return E_FAIL;
  const int id = m_registry.GetUploadId(uploadKey);
  LogInfo(kCloudSdkLog, L"OnUploadProgress task id(%d),speed(%ld)", id,
          static_cast<long>(progress.speed));
  Json::Value members;
  members["FileSize"] = progress.total;
  members["Processed"] = progress.done;
  members["Speed"] = progress.speed;
  return Fire(VrxEvent::UploadProgress, id, members);
}

HRESULT CIEVrxWrapper::OnUploadFinish(LPCWSTR uploadKey, int error, LPCWSTR message) {
  if (!m_eventSink) return E_FAIL;
  const int id = m_registry.GetUploadId(uploadKey);
  m_registry.RemoveUpload(uploadKey);
  Json::Value members;
  members["ErrMsg"] = JsonText(CZQStringW(message));
  members["ErrorCode"] = Unsigned(error);
  return Fire(VrxEvent::UploadFinished, id, members);
}

HRESULT CIEVrxWrapper::CaclSHAProgress(LPCWSTR signKey, int64_t total, int64_t done) {
  if (!m_eventSink) return E_FAIL;
  Json::Value members;
  members["FileSize"] = total;
  members["Processed"] = done;
  return Fire(VrxEvent::SignProgress, m_registry.GetRecord(signKey).signId, members);
}

HRESULT CIEVrxWrapper::CalcSHAFinish(LPCWSTR signKey, const LPCWSTR* shas, int count, int error,
                                     int64_t size) {
  if (!m_eventSink) return E_FAIL;
  auto record = m_registry.GetRecord(signKey);
  record.shas.assign(shas, shas + count);
  m_registry.SetRecord(signKey, record);
  Json::Value members;
  members["ErrorCode"] = Unsigned(error);
  members["FileSize"] = size;
  members["SHA"] = JsonText(record.shas.empty() ? CZQStringW() : record.shas.back());
  return Fire(VrxEvent::SignFinished, record.signId, members);
}

HRESULT CIEVrxWrapper::Fire(VrxEvent type, int localId, Json::Value members) {
  members["EventType"] = Unsigned(static_cast<int>(type));
  members["LocalID"] = Unsigned(localId);
  return CComPtr(m_eventSink)->OnCallBackEvent(type, localId, WriteJson(members));
}
