/*
 * Sorts task states into sets and picks the text for a failed transfer. Some upload failures have
 * a fixed text chosen by state. The other upload failures and all download failures go through
 * GetWordingOr, which prefers the event's "client_wording" to a loaded text.
 */
#include "groupfile/controls/shared/task_states.h"

#include "frame/hostsdk/host_access.h"

using enum TaskState;

bool IsUploadRunningState(TaskState state) {
  return state == Hashing || state == Hashed || state == UploadRequested ||
         state == UploadAddressReceived || state == Uploading;
}

bool IsUploadFailedState(TaskState state) {
  // The range depends on the order of the values in TaskState: a state inserted between these two
  // counts as a failed upload too.
  return state == PreparationFailed || state == UploadRequestFailed || state == RefusedDangerous ||
         state == RefusedAdminOnly || (state >= UploadFailed && state <= Refused138Or139);
}

bool IsDownloadFailedState(TaskState state) {
  return state == DownloadRequestFailed || state == DownloadFailed || state == DownloadRefused;
}

bool IsThumbnailEvent(const Bag& event) { return event.GetBool("thumbnail"); }

CZQStringW GetWordingOr(const Bag& event, LPCWSTR textKey) {
  const CZQStringW wording = event.GetString("client_wording");
  return wording.IsEmpty() ? LoadText(textKey) : wording;
}

CZQStringW GetUploadFailureText(TaskState state, const Bag& event) {
  switch (state) {
    case RefusedDangerous:
      // One state covers two reasons, which "securityAttri" tells apart; a value other than
      // SensitiveWords gets the text for danger.
      return event.GetEnum<SecurityType>("securityAttri") == SecurityType::SensitiveWords
                 ? LoadText(L"NewShare_IM_Center_Check_Sensitive_Words")
                 : LoadText(L"NewShare_IM_Center_Check_Danger");
    case RefusedAdminOnly:
      return LoadText(L"GroupFileShare_UploadFailed_AdminOnly");
    case ForwardFailed:
      return LoadText(L"GroupFileShare_UploadFailed_FileNotExsit");
    case RefusedFileCount:
      return LoadText(L"GroupFileShare_UploadFailed_FilesCountLimit");
    case Refused138Or139:
      return LoadText(L"GroupFileShare_UploadFailed_be_ban");
    // UploadRequestFailed ends here, for example. So does a state that is no failure, so the
    // caller has to test for failure first.
    default:
      return GetWordingOr(event, L"GroupFileShare_UploadFailed");
  }
}

CZQStringW GetDownloadFailureText(const Bag& event) {
  return GetWordingOr(event, L"GroupFileShareDown_DownloadFail");
}
