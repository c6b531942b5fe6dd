// The progress elements of the group-file links that the chats show, filed by group and file.
#pragma once

#include <map>
#include <utility>

#include "host/strings.h"
#include "host/ui_elements.h"

// The progress bar in the frame of a group-file link.
struct RichFrameProgress {
  CComPtr<IYKFrame> container;
  CComPtr<IYKProgress> bar;
  CComPtr<IYKLabel> label;
};

// One element for each (group uin, remote path): a second frame of the same file takes the place
// of the first, which is let go. It holds elements, so it must end while the UI framework runs.
class RichFrameStore {
 public:
  void SetChatObject(DWORD uin, const CZQStringW& remotePath, RichFrameProgress progress) {
    m_elements.insert_or_assign({uin, remotePath}, std::move(progress));
  }

 private:
  std::map<std::pair<DWORD, CZQStringW>, RichFrameProgress> m_elements;
};
