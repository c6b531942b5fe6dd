// The user in front of message boxes, file dialogs and drags. Unless told otherwise the user
// dismisses each one, so nothing ever waits for input.
#pragma once

#include "devhost/host.h"
#include "host/bag.h"
#include "host/dialogs.h"

namespace devhost {

struct Box {
  CZQStringW text;
  CZQStringW title;
  UINT type = MB_OK;
  Bag buttons = {};
};

struct FileQuestion {
  enum class Kind { Open, Save, Folder };

  Kind kind;
  CZQStringW proposedName = {};
  CZQStringW filter = {};  // With '|' between its parts.
};

class HOST_API Dialogs : public Service<IZQShell> {
 public:
  Dialogs();

  // Each runs inside the plug-in's call. It may run the loop, or close what the plug-in is using.
  std::function<int(const Box&)> onBox;
  std::function<std::vector<CZQStringW>(const FileQuestion&)> onFiles;  // None to cancel.
  std::function<DWORD(IDataObject*)> onDrag;                            // The drop's effect.

  void AnswerBoxes(int button);
  void ChooseFiles(const std::vector<std::filesystem::path>& paths);

  std::vector<Box> boxes;
  std::vector<FileQuestion> fileQuestions;
  // What the shell was asked to open, with the parameters. Nothing is started.
  std::vector<std::pair<CZQStringW, CZQStringW>> opened;
  // Set: the shell has gone wrong, and answers each registration for its notifications with this
  // id, watching nothing.
  std::optional<ULONG> brokenNotifyId;

  int Ask(const Box& box);
  std::vector<CZQStringW> Ask(const FileQuestion& question);

  void Stop() override;

  STDMETHODIMP_(BOOL) BrowseForFolder(HWND, LPCWSTR title, UINT, BSTR* folder) override;
  STDMETHODIMP_(BOOL) AskSaveFileName(OPENFILENAMEW* dialog) override;
  STDMETHODIMP Drag(IDataObject* data, IDropSource*, DWORD allowed, DWORD* effect) override;
  STDMETHODIMP_(BOOL) Open(LPCWSTR file, LPCWSTR parameters) override;
  STDMETHODIMP_(ULONG) ChangeNotifyRegister(HWND window, int sources, LONG events, UINT message,
                                            int count, const SHChangeNotifyEntry* entries) override;
  STDMETHODIMP_(BOOL) ChangeNotifyDeregister(ULONG id) override;
};

// The paths of a data object's CF_HDROP.
HOST_API std::vector<CZQStringW> DroppedFiles(IDataObject* data);

}  // namespace devhost
