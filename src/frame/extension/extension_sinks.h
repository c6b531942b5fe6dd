// The sinks that only the main extension has.
#pragma once

#include "frame/hostsdk/sink.h"
#include "host/chat_frame.h"
#include "host/contact_info.h"
#include "host/element_ext.h"
#include "host/group_window.h"

struct CWBChatFrameEvt : Sink<IWBChatFrameEvt> {
  SINK_EVENT(OnChatFrameEvent, 3);
};

struct CAppGroupToolbarCtrlEvtExt : Sink<IAppGroupToolbarCtrlEvtExt> {
  SINK_EVENT(OnTabBtnSelChanged, 3);
};

struct CGroupPluginAppExt : Sink<IGroupPluginAppExt> {
  SINK_EVENT(OnRunApp, 6);
};

struct CPreloadGroupAmboExt : Sink<IPreloadGroupAmboExt> {};

struct CYKElementExt : Sink<IYKElementExt> {
  SINK_EVENT(GetControl, 4);
  SINK_EVENT(GetProperties, 3);
  SINK_EVENT(OnEvent, 4);
};

struct CZQIMContactFlagEvent : Sink<IZQIMContactFlagEvent> {
  SINK_EVENT(OnIMContactFlagChange, 3);
};

struct CZQSignatureEventExt : Sink<IZQSignatureEventExt> {
  SINK_EVENT(OnSignatureChange, 4);
};

// The options with which the last two are registered.
inline Bag MakeInterestIn(LPCWSTR type) {
  return Bag::Create().Set("info", Array::Create().Append(Bag::Create().Set("type", type)));
}
