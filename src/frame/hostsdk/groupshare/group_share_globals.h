// What the group-file feature keeps about the open chats.
#pragma once

#include <map>

#include "host/strings.h"
#include "host/ui_elements.h"

// The progress bar in the frame of a group-file link.
struct RichFrameProgress {
  CComPtr<IYKFrame> container;
  CComPtr<IYKProgress> bar;
  CComPtr<IYKLabel> label;
};

// It holds elements, so it must end while the UI framework still runs: it is no static.
class GroupShareGlobals {
 public:
  static constexpr DWORD kNoValue = 0xFFFFFFFF;

  void SetChatObject(DWORD uin, const CZQStringW& name, RichFrameProgress object) {
    m_chatObjects[uin][name] = std::move(object);
  }

  // The id of a chat's blue bar.
  DWORD FindValue(DWORD key) const { return m_values.contains(key) ? m_values.at(key) : kNoValue; }

 private:
  std::map<DWORD, DWORD> m_values;
  std::map<DWORD, std::map<CZQStringW, RichFrameProgress>> m_chatObjects;
};
