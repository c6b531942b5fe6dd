// The host of the disk component: loads it on demand, tells it who the user is, and has the disk
// client installed when that is missing.
#pragma once

#include "frame/extension/extension_sinks.h"
#include "frame/hostsdk/sinks.h"
#include "frame/hostsdk/timer.h"
#include "host/disk_component.h"

struct CMivoPondletEvents : Sink<_IMivoPondletEvents> {
  SINK_EVENT(Invoke, 8);
};

class CMivoDisk {
 public:
  CMivoDisk();
  ~CMivoDisk();

  void Activate();

 private:
  enum class State { Idle, Starting, Ready };

  static constexpr UINT kInstallTimerId = 800;

  bool Load();
  bool Connect();
  void PushUserState(DWORD uin);
  void ReleaseControl();

  HRESULT OnControlEvent(DISPID id, REFIID, LCID, WORD, DISPPARAMS* arguments);
  void OnStarted(LONG result);
  void OnReport(std::wstring_view text);
  void OnInstallTimer();
  void OnInstallFinish(const CZQStringW& moduleName);
  void OnSignatureChange();
  HRESULT OnContactIMStatusEvt(ContactEventKind kind, DWORD uin);

  CComPtr<IMivoPondlet> m_control;
  CComPtr<IConnectionPoint> m_connection;  // Null unless the events are connected.
  DWORD m_dwCookie = 0;
  std::optional<DiskCipher> m_cipher;  // Of the last start.
  State m_state = State::Idle;

  SinkPtr<CMivoPondletEvents> m_controlSink;
  SinkPtr<CZQSignatureEventExt> m_signatureSink;
  SinkPtr<CZQContactIMStatusEvtExt> m_statusSink;
  SinkPtr<CClickInstEvt> m_installSink;
  Timer m_installTimer{kInstallTimerId, this, &CMivoDisk::OnInstallTimer};
};
