/*
 * Stands in for the user wherever the plug-in would wait for one. Message boxes and file dialogs
 * become questions, which the Ask overloads record and pass to the installed handler, or dismiss
 * if there is none; drags go to onDrag unrecorded. The Util functions at the end lead into the
 * same service, so one set of handlers and records covers them too. Change notifications do reach
 * the real shell, unless a fault or brokenNotifyId intervenes.
 */
#include "devhost/services/dialogs.h"

#include <shellapi.h>

#include "devhost/libs/faults.h"
#include "devhost/ui/element_impl.h"
#include "host/browser.h"

namespace devhost {
namespace {

class MessageBoxWindow : public WindowImpl<IWBMessageBoxEx> {
 public:
  using WindowImpl::WindowImpl;

  STDMETHODIMP SetContent(LPCWSTR text) override { return Give(&m_content, text); }
  STDMETHODIMP SetBoxType(UINT type) override { return Give(&m_type, type); }
  STDMETHODIMP ShowModalOver(IYKFrame*, int* answer, DWORD) override {
    // The handler may destroy this window or drop the other references to it; this one keeps the
    // members usable until the return.
    const auto hold = KeepAlive();
    Hide(false);
    const int pressed = The<Dialogs>().Ask(Box{m_content, m_text, m_type, m_extraData});
    // Read before Destroy below, which would make it true every time. If the handler closed the
    // box and then returned IDYES, the result is still IDCANCEL.
    const int result = Destroyed() ? IDCANCEL : pressed;
    Destroy();
    return Give(answer, result);
  }

 private:
  CZQStringW m_content;
  UINT m_type = MB_OK;
};

int ShowBox(IYKFrame* owner, CComPtr<IWBMessageBoxEx>& shown, const Box& box) {
  const CComPtr<IWBMessageBoxEx> window = Make<MessageBoxWindow>(L"messagebox");
  // Handed to the caller before the modal call, so that code run meanwhile can reach the box and
  // close it. The local reference remains if that code clears the caller's.
  shown = window;
  window->Create(nullptr, nullptr);
  window->SetContent(box.text);
  window->SetTitle(box.title);
  window->SetBoxType(box.type);
  window->SetExtraData(box.buttons);
  int answer = IDCANCEL;
  window->ShowModalOver(owner, &answer, 0);
  return answer;
}

// Takes null-terminated strings ended by an empty one: "Text\0*.txt\0\0" becomes "Text|*.txt||",
// and a null list becomes "|".
CZQStringW JoinFilter(LPCWSTR parts) {
  CZQStringW filter;
  for (; parts && *parts; parts += wcslen(parts) + 1) filter += CZQStringW(parts) + L"|";
  return filter + L"|";
}

}  // namespace

Dialogs::Dialogs() { The<Desktop>().OfferKind<MessageBoxWindow>(L"messagebox"); }

void Dialogs::AnswerBoxes(int button) {
  onBox = [button](const Box&) { return button; };
}

void Dialogs::ChooseFiles(const std::vector<std::filesystem::path>& paths) {
  std::vector<CZQStringW> chosen;
  for (const auto& path : paths) chosen.emplace_back(path.native());
  onFiles = [chosen](const FileQuestion&) { return chosen; };
}

int Dialogs::Ask(const Box& box) {
  boxes.push_back(box);
  // Called through a copy, so a handler may replace or clear onBox while it runs.
  if (const auto user = onBox) return user(box);
  // The mask drops the icon and default-button bits: MB_YESNO | MB_ICONQUESTION is 0x24, and 0x24
  // & 0xF leaves 4, MB_YESNO. Such a box has no Cancel button, so dismissing it means No.
  switch (box.type & MB_TYPEMASK) {
    case MB_OK:
      return IDOK;
    case MB_YESNO:
      return IDNO;
    default:
      return IDCANCEL;
  }
}

std::vector<CZQStringW> Dialogs::Ask(const FileQuestion& question) {
  fileQuestions.push_back(question);
  const auto user = onFiles;
  return user ? user(question) : std::vector<CZQStringW>();
}

void Dialogs::Stop() {
  onBox = nullptr;
  onFiles = nullptr;
  onDrag = nullptr;
}

STDMETHODIMP_(BOOL) Dialogs::BrowseForFolder(HWND, LPCWSTR title, UINT, BSTR* folder) {
  const auto chosen = Ask(FileQuestion{FileQuestion::Kind::Folder, title});
  return !chosen.empty() && SUCCEEDED(Give(folder, chosen.front()));
}

STDMETHODIMP_(BOOL) Dialogs::AskSaveFileName(OPENFILENAMEW* dialog) {
  const auto chosen = Ask(
      FileQuestion{FileQuestion::Kind::Save, dialog->lpstrFile, JoinFilter(dialog->lpstrFilter)});
  // nMaxFile counts the terminating null: with 260, a path of 259 characters fits, and one of 260
  // is refused rather than cut short.
  if (chosen.empty() || chosen.front().View().size() >= dialog->nMaxFile) return FALSE;
  lstrcpynW(dialog->lpstrFile, chosen.front(), static_cast<int>(dialog->nMaxFile));
  return TRUE;
}

STDMETHODIMP Dialogs::Drag(IDataObject* data, IDropSource*, DWORD allowed, DWORD* effect) {
  // The handler's effect is limited to what the source allows: a move (2) where only a copy (1) is
  // allowed gives 0, which counts as a cancelled drag.
  const auto user = onDrag;
  *effect = user ? user(data) & allowed : DROPEFFECT_NONE;
  return *effect == DROPEFFECT_NONE ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
}

STDMETHODIMP_(BOOL) Dialogs::Open(LPCWSTR file, LPCWSTR parameters) {
  if (Fails("shell.open")) return FALSE;
  opened.emplace_back(file, parameters);
  return TRUE;
}

STDMETHODIMP_(ULONG) Dialogs::ChangeNotifyRegister(HWND window, int sources, LONG events,
                                                   UINT message, int count,
                                                   const SHChangeNotifyEntry* entries) {
  if (brokenNotifyId) return *brokenNotifyId;
  return Fails("shell.notify")
             ? 0
             : SHChangeNotifyRegister(window, sources, events, message, count, entries);
}

STDMETHODIMP_(BOOL) Dialogs::ChangeNotifyDeregister(ULONG id) {
  // An empty brokenNotifyId equals no id, so ordinary ids go on to the shell.
  return id == brokenNotifyId || SHChangeNotifyDeregister(id);
}

std::vector<CZQStringW> DroppedFiles(IDataObject* data) {
  FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium = {};
  if (!data || FAILED(data->GetData(&format, &medium))) return {};
  const auto drop = static_cast<HDROP>(medium.hGlobal);
  std::vector<CZQStringW> paths;
  for (UINT i = 0, count = DragQueryFileW(drop, UINT_MAX, nullptr, 0); i < count; ++i) {
    // The length returned here leaves out the null, but the size passed next must include it,
    // hence the + 1.
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
    DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
    paths.emplace_back(path);
  }
  // This frees the memory behind drop, so the paths have to be copied out first.
  ReleaseStgMedium(&medium);
  return paths;
}

}  // namespace devhost

int Util::Misc::MessageBoxW(IYKFrame* owner, LPCWSTR text, LPCWSTR title, UINT type) {
  return MessageBoxExW(owner, text, title, type, nullptr);
}

int Util::Misc::MessageBoxW(IYKFrame* owner, CComPtr<IWBMessageBoxEx>& box, LPCWSTR text,
                            LPCWSTR title, UINT type) {
  return devhost::ShowBox(owner, box, {text, title, type});
}

int Util::Misc::MessageBoxExW(IYKFrame* owner, LPCWSTR text, LPCWSTR title, UINT type,
                              IZQData* buttons) {
  CComPtr<IWBMessageBoxEx> box;
  return devhost::ShowBox(owner, box, {text, title, type, buttons});
}

int CZQFileDialog::DoModal() {
  using Kind = devhost::FileQuestion::Kind;
  paths = devhost::The<devhost::Dialogs>().Ask(
      devhost::FileQuestion{mode == Mode::Open ? Kind::Open : Kind::Save, fileName, filter});
  return paths.empty() ? IDCANCEL : IDOK;
}

void Util::URL::OpenUrlInIM(LPCWSTR url, DWORD, LPCWSTR postData) {
  devhost::The<devhost::Dialogs>().Open(url, postData);
}
