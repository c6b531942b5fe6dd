// What the user can do with a group file, be it shown by the plain control or as a picture. A
// member of that control, which holds itself over the calls that show a box.
#pragma once

#include "frame/hostsdk/message_sinks.h"
#include "frame/hostsdk/sinks.h"
#include "groupfile/controls/revoke_flow.h"
#include "groupfile/controls/shared/group_file_info.h"
#include "host/task_ctrl.h"

// The ids for GroupFileInfo::ReportAction.
namespace FileReport {

inline constexpr DWORD kCtrlCreated = 0x8003D2F;
inline constexpr DWORD kCancelUpload = 0x8003D30;
inline constexpr DWORD kSaveAs = 0x8003D35;
inline constexpr DWORD kCancelDownload = 0x8003D36;
inline constexpr DWORD kSecondLinkDownload = 0x8003D37;
inline constexpr DWORD kOpen = 0x8003D38;
inline constexpr DWORD kOpenFolder = 0x8003D39;
inline constexpr DWORD kDownload = 0x8003D4D;
inline constexpr DWORD kPauseUpload = 0x8003D4E;
inline constexpr DWORD kResume = 0x8003D4F;
inline constexpr DWORD kPauseDownload = 0x8003D50;
inline constexpr DWORD kResumeDownload = 0x8003D51;
inline constexpr DWORD kPreview = 0x8004186;

}  // namespace FileReport

// Each of these three is counted in two ways.
void ReportDownload(const GroupFileInfo& file);
void ReportOpen(const GroupFileInfo& file);
void ReportOpenFolder(const GroupFileInfo& file);

RevokeSubject RevokeSubjectOf(const GroupFileInfo& file, const Bag& dataMsg);

// An information box with the plug-in's title.
void ShowFileNotice(IYKFrame* owner, LPCWSTR textKey);

// "nFileType" in the description of a group file.
inline constexpr int kGroupFileType = 4;

enum class SavePlace { Chosen, Default };

class GroupFileActions {
 public:
  GroupFileActions(IGroupFileTaskCtrl* ctrl, const GroupFileInfo& file);

  // Only asks the host: to follow the task, the control announces itself first.
  void Download(SavePlace place) const;
  void OpenLocalFile() const;
  // Says that the local copy is gone or changed. True when the user wants it downloaded again,
  // which is not offered after a failed upload.
  bool ShowFileMissingBox(IYKFrame* owner) const;

  // The members that every description for Forward has.
  Bag DescribeFile() const;
  static void Forward(const Bag& description);
  static void SendToDevice(const Bag& description);

  bool CopyToClipboard() const;
  void AddToCollection() const;
  // False when neither the server nor this computer has the file.
  bool SaveToCirrum() const;

 private:
  void CopyOnServer() const;
  HRESULT OnCollectionCallback(UINT_PTR code, IZQData* data) const;
  HRESULT OnTransferFileEvent(const Bag& event) const;
  void ShowSaveFailure(int code) const;

  IGroupFileTaskCtrl* const m_ctrl;
  const GroupFileInfo& m_file;
  SinkPtr<CZQCallback> m_collectionSink;
  SinkPtr<CNubiletTransferFileEvent> m_cloudSink;
};
