#include "clouddrive/sdk/page_uploads.h"

#include <servprov.h>

#include "clouddrive/sdk/page_upload_object.h"
#include "clouddrive/sdk/sdk_client.h"
#include "frame/hostsdk/log.h"

namespace {

enum Kind { kText, kInt, kNumber, kAny };

bool IsOfKind(const PageCall& call, UINT index, Kind kind) {
  switch (kind) {
    case kText:
      return call.At(index).vt == VT_BSTR;
    case kInt:
      return call.At(index).vt == VT_I4;
    case kNumber:
      return call.Number(index).has_value();
    case kAny:
      break;
  }
  return true;
}

bool Takes(const PageCall& call, std::initializer_list<Kind> kinds) {
  UINT index = 0;
  return call.Count() == kinds.size() &&
         std::ranges::all_of(kinds, [&](Kind kind) { return IsOfKind(call, index++, kind); });
}

int IntAt(const PageCall& call, UINT index) {
  return static_cast<int>(call.Number(index).value_or(-1));
}

int IntInText(const PageCall& call, UINT index) {
  int32_t number = 0;
  Util::Convert::StringToInt(call.Text(index), number);
  return number;
}

HRESULT Refuse(const PageCall& call) { return call.AnswerInt(-1, E_FAIL); }

}  // namespace

template <class Operation, class... Args>
HRESULT PageUploads::AnswerNumber(const PageCall& call, Operation operation, Args... args) {
  int number = 0;
  if (!m_transfer || FAILED((m_transfer.Get()->*operation)(args..., &number))) return Refuse(call);
  return call.AnswerInt(number);
}

template <class Operation, class... Args>
HRESULT PageUploads::AnswerChoice(const PageCall& call, Operation operation, Args... args) {
  const auto owner = Query<IDispatch>(Query<IServiceProvider>(m_ownerWindow));
  CZQBSTR choice;
  if (!m_transfer || FAILED((m_transfer.Get()->*operation)(owner, args..., choice.Put()))) {
    return call.AnswerText(L"", E_FAIL);
  }
  return call.AnswerText(choice);
}

template <class Operation>
HRESULT PageUploads::Stop(const PageCall& call, LPCWSTR what, Operation operation) {
  if (call.Count() == 1) LogError(kCloudSdkLog, L"param:%d", call.At(0).vt);
  if (!Takes(call, {kInt})) return Refuse(call);
  LogInfo(kCloudSdkLog, L"Stop %s task id(%d)", what, IntAt(call, 0));
  return AnswerNumber(call, operation, IntAt(call, 0));
}

void PageUploads::Init(EventHandler onEvent) {
  m_onEvent = std::move(onEvent);
  if (m_transfer) return;
  m_transferSink.Bind<&IIEVrxEventSink::OnCallBackEvent>(this, &PageUploads::OnCallBackEvent);
  m_transfer = Make<CIEVrxWrapper>();
  m_transfer->Init();  // Each operation tries again.
  m_transfer->SetEventSink(m_transferSink);
}

void PageUploads::Uninit() {
  m_transferSink.Clear();
  const auto transfer = std::move(m_transfer);
  if (!transfer) return;
  transfer->CancelAll();
  for (const int signId : std::exchange(m_runningSignIds, {})) {
    int ignored = 0;
    transfer->StopFileSign(signId, &ignored);
  }
  transfer->ReleaseExitHold();
}

HRESULT PageUploads::FileSign(const PageCall& call) {
  LogError(kCloudSdkLog, L"%s", L"OnFileSign in!");
  int signId = 0;
  if (!Takes(call, {kText}) || !m_transfer ||
      FAILED(m_transfer->FileSign(call.Text(0), VARIANT{}, &signId))) {
    return Refuse(call);
  }
  LogInfo(kCloudSdkLog, L"FileSign Task start path(%s),id(%d)", call.Text(0), signId);
  m_runningSignIds.push_back(signId);
  return call.AnswerInt(signId);
}

HRESULT PageUploads::StopFileSign(const PageCall& call) {
  return Stop(call, L"file sign", &IIEVrxWrapper::StopFileSign);
}

HRESULT PageUploads::StopUpload(const PageCall& call) {
  return Stop(call, L"Upload", &IIEVrxWrapper::StopUpload);
}

HRESULT PageUploads::UploadFileV3(const PageCall& call) {
  LogError(kCloudSdkLog, L"OnUploadFile3 in! Arg Count(%d ", call.Count());
  const auto kinds = {kText, kInt, kText, kText, kAny, kInt, kInt};
  if (!Takes(call, kinds)) {
    if (call.Count() == kinds.size()) LogInfo(kCloudSdkLog, L"%s", L"OnUploadFile3 param error");
    return Refuse(call);
  }
  const int signId = IntAt(call, 6);
  int uploadId = 0;
  if (!m_transfer ||
      FAILED(m_transfer->UploadFileV3(call.Text(0), IntAt(call, 1), call.Text(2), call.Text(3),
                                      call.Text(4), IntAt(call, 5), signId, &uploadId))) {
    return Refuse(call);
  }
  LogInfo(kCloudSdkLog, L"Upload file task start shaId(%d), ID(%d)", signId, uploadId);
  return call.AnswerInt(uploadId);
}

HRESULT PageUploads::UploadFile(const PageCall& call) {
  LogError(kCloudSdkLog, L"OnUploadFile in! Arg Count%d ", call.Count());
  if (!Takes(call, {kText, kInt, kText, kText, kText, kText, kText})) return Refuse(call);
  return AnswerNumber(call, &IIEVrxWrapper::UploadFile, call.Text(0), IntAt(call, 1), call.Text(2),
                      call.Text(3), call.Text(4), call.Text(5), call.At(6));
}

HRESULT PageUploads::UploadFileV2(const PageCall& call) {
  LogError(kCloudSdkLog, L"OnUploadFile2 in! Arg Count(%d ", call.Count());
  const auto kinds = {kText, kInt, kText, kText, kText, kText, kText, kNumber, kNumber};
  if (call.Count() != kinds.size()) return Refuse(call);
  LogError(kCloudSdkLog, L"OnUploadFile2 arg7 type(%d)  arg8 type(%d)", call.At(7).vt,
           call.At(8).vt);
  if (!Takes(call, kinds)) return Refuse(call);
  LogError(kCloudSdkLog, L"Server(%s) Port(%d)  OffetLow(%d)  OffsetHigh(%d)", call.Text(0),
           IntAt(call, 1), IntAt(call, 7), IntAt(call, 8));
  return AnswerNumber(call, &IIEVrxWrapper::UploadFileV2, call.Text(0), IntAt(call, 1),
                      call.Text(2), call.Text(3), call.Text(4), call.Text(5), call.At(6),
                      IntAt(call, 7), IntAt(call, 8));
}

HRESULT PageUploads::ResumeFile(const PageCall& call) {
  if (!Takes(call, {kText, kInt, kText, kText, kText, kText, kInt, kText})) return Refuse(call);
  return AnswerNumber(call, &IIEVrxWrapper::ResumeFile, call.Text(0), IntAt(call, 1), call.Text(2),
                      call.Text(3), call.Text(4), call.Text(5), IntAt(call, 6), call.Text(7));
}

HRESULT PageUploads::ResumeFileLocal(const PageCall& call) {
  if (!Takes(call, {kText})) return Refuse(call);
  return AnswerNumber(call, &IIEVrxWrapper::ResumeFileLocal, IntInText(call, 0));
}

HRESULT PageUploads::ReleaseLocal(const PageCall& call) {
  const bool released =
      Takes(call, {kText}) && m_transfer && SUCCEEDED(m_transfer->ReleaseLocal(IntInText(call, 0)));
  return call.Answer(released, released ? S_OK : E_FAIL);
}

HRESULT PageUploads::GetFileSize(const PageCall& call) {
  if (!Takes(call, {kText})) return Refuse(call);
  return AnswerNumber(call, &IIEVrxWrapper::GetFileSize, call.Text(0));
}

HRESULT PageUploads::GetFileSizeString(const PageCall& call) {
  if (call.Count() != 1) {
    LogError(kCloudSdkLog, L"%s", L"OnGetFileSizeString 参数个数错误");
  } else if (call.Text(0).IsEmpty()) {
    LogError(kCloudSdkLog, L"%s", L"OnGetFileSizeString 无效参数");
  } else if (m_transfer) {
    CZQBSTR size;
    m_transfer->GetFileSizeString(call.Text(0), size.Put());
    return call.AnswerText(size.Get() ? size.Get() : L"0");
  }
  return call.AnswerText(L"0", E_FAIL);
}

HRESULT PageUploads::SelectFiles(const PageCall& call) {
  return AnswerChoice(call, &IIEVrxWrapper::SelectFiles);
}

HRESULT PageUploads::SelectFile(const PageCall& call) {
  return AnswerChoice(call, &IIEVrxWrapper::SelectFile);
}

HRESULT PageUploads::SelectFolder(const PageCall& call) {
  if (!Takes(call, {kAny, kNumber})) return call.AnswerText(L"", E_FAIL);
  return AnswerChoice(call, &IIEVrxWrapper::SelectFolder, IntAt(call, 1));
}

HRESULT PageUploads::OnCallBackEvent(VrxEvent type, int localId, const CZQStringW& json) {
  const bool known = (type >= VrxEvent::SignFinished && type <= VrxEvent::UploadProgress) ||
                     type == VrxEvent::LegacyResult || type == VrxEvent::LegacyNotice;
  // A copy, because the page may close its window in answer.
  const EventHandler onEvent = m_onEvent;
  if (!onEvent || !known) return E_FAIL;
  if (type == VrxEvent::SignFinished) std::erase(m_runningSignIds, localId);
  return onEvent(type, json);
}
