// Moving files to and from the group through the plug-in, as the client's file list does.
#pragma once

#include <set>

#include "devhost/app/message_card.h"
#include "devhost/services/transfer/group_space.h"
#include "devhost/services/transfer/task_events.h"

namespace devhost {

// These only ask. What comes of it is told by task events and message boxes.
void RequestUpload(const std::vector<std::filesystem::path>& files);
void RequestDownload(const SharedFile& file, bool saveToDefault = true);
void RequestFolderDownload(const CZQStringW& folderId, const CZQStringW& name);

// Transfers that run side by side, from the request to their ends. There is one at a time.
class TransferBatch {
 public:
  // On the console the transfers go through the group's chat, and their messages' cards are shown.
  enum class Display { None, Console };

  explicit TransferBatch(Display display = Display::None);
  TransferBatch(const TransferBatch&) = delete;
  TransferBatch& operator=(const TransferBatch&) = delete;
  ~TransferBatch();

  // Downloads go to the received-files folder.
  TransferBatch& Upload(const std::filesystem::path& file);
  TransferBatch& Download(const SharedFile& file);
  TransferBatch& DownloadFolder(const CZQStringW& folderId, const CZQStringW& name);

  void Complain(const CZQStringW& line) { m_complaints.push_back(line); }

  // Waits for them all. Returns a line for each that was refused or failed.
  std::vector<CZQStringW> Wait();
  // The same, but those lines are a Failure.
  void Finish();

 private:
  TransferBatch& Start(const CZQStringW& name, const std::function<void()>& request);
  void OnEvent(const TaskEvent& event);
  void FindCard(const TaskEvent& newTask);
  void Show(const TaskEvent& event) const;
  void TakeBoxes(const CZQStringW& prefix);

  const Display m_display;
  std::set<DWORD> m_running;
  MessageCard m_clicked;                                  // While its download is being asked for.
  std::map<DWORD, std::function<MessageCard()>> m_cards;  // By task id.
  size_t m_started = 0;
  size_t m_boxesSeen;
  std::vector<CZQStringW> m_complaints;
};

}  // namespace devhost
