#include "groupfile/transfer/transfer_reports.h"

#include "frame/hostsdk/groupshare/group_share_helpers.h"
#include "frame/hostsdk/log.h"
#include "host/file_system.h"
#include "host/reports.h"

namespace {

constexpr wchar_t kLogTag[] = L"GroupDataReport";

constexpr DWORD kUploadReport = 0x800907D;
constexpr DWORD kUploadDetailReport = 0x80091A6;
constexpr DWORD kDownloadReport = 0x80091A7;
constexpr DWORD kDownloadDetailReport = 0x800907E;
constexpr DWORD kReportFlags = 5;

// A transfer no longer than this says nothing about the speed.
constexpr DWORD kShortTransferMs = 3000;

enum class Direction : int { Upload = 1, Download = 2 };

// The columns in which a whole transfer and a single try differ.
struct Outcome {
  TaskErrorType errorType;
  TaskErrorDetail errorDetail;
  int32_t httpStatus;
  int32_t serverCode;
  int32_t sdkCode;
  DWORD hashMs;
  DWORD transferMs;
  uint64_t resumeOffset;
  uint64_t speed;
  CZQStringW serverIp;
  CZQStringW serverName;
  DWORD retries;
};

CZQStringW Column(CZQStringW text) { return text.Replace(L";", L"*"); }

DWORD HashDuration(const tagFileTask& task) {
  const bool hashed = task.m_dwHashStartTick != 0 && task.m_dwHashEndTick != 0;
  return hashed ? task.m_dwHashEndTick - task.m_dwHashStartTick : 0;
}

// In bytes a millisecond.
uint64_t Speed(const tagFileTask& task, DWORD durationMs, uint64_t resumed) {
  const bool measurable = !task.m_bFlashTransfer && durationMs > kShortTransferMs &&
                          task.m_u64TransferredSize > resumed;
  return measurable ? (task.m_u64TransferredSize - resumed) / durationMs : 0;
}

Outcome OutcomeOf(const tagFileTask& task, const CZQStringW& serverName) {
  return {.errorType = task.m_nErrorType,
          .errorDetail = task.m_nErrorDetail,
          .httpStatus = task.m_nHttpStatusCode,
          .serverCode = task.m_nSvrRetCode,
          .sdkCode = task.m_nSdkRetCode,
          .hashMs = HashDuration(task),
          .transferMs = task.m_dwSendRecvDuration,
          .resumeOffset = task.m_u64ResumeOffset,
          .speed = Speed(task, task.m_dwSendRecvDuration, task.m_u64ResumeOffset),
          .serverIp = task.m_strSvrIp,
          .serverName = serverName,
          .retries = task.m_dwRetriedCount};
}

CZQStringW FormatReportHeader(const tagFileTask& task, Direction direction, LPCWSTR name = L"n1",
                              const CZQStringW& path = L"p1") {
  const DWORD groupCode = GetSharedGroupCode(task.m_dwGroupUin);
  return CZQStringW::Format(L"PC;Mivo;%d;Windows;%lu;%s;%s;%lld;%s;%s;%d;", direction, groupCode,
                            name, Column(Util::FS::GetFileSuffix(task.m_strFileName)),
                            task.m_u64FileSize, Column(path), Column(task.m_strRemotePath),
                            task.m_wBusId);
}

CZQStringW FormatReportResult(const tagFileTask& task, const Outcome& outcome, bool https) {
  return CZQStringW::Format(L"%d;%ld;%d;%d;%s;%d;", outcome.errorType, outcome.errorDetail,
                            outcome.httpStatus, outcome.serverCode, Column(task.m_strClientWording),
                            task.m_bFlashTransfer) +
         CZQStringW::Format(L"%d;%d;%lld;%llu;%llu;%d;", outcome.hashMs, outcome.transferMs,
                            outcome.resumeOffset, task.m_u64TransferredSize, outcome.speed,
                            outcome.sdkCode) +
         CZQStringW::Format(L"%s;%s;%d;%d", Column(outcome.serverIp), Column(outcome.serverName),
                            outcome.retries, https);
}

void Send(DWORD id, TaskErrorType type, TaskErrorDetail detail, LPCWSTR text,
          LPCWSTR url = nullptr) {
  Util::DataReport2::DataReport(id, static_cast<DWORD>(type), static_cast<DWORD>(detail), text, url,
                                kReportFlags);
}

}  // namespace

void ReportUpload(const GroupFileTaskExt& task, bool https) {
  const CZQStringW text = FormatReportHeader(task, Direction::Upload) +
                          FormatReportResult(task, OutcomeOf(task, task.m_strServerDns), https);
  LogInfo(kLogTag, L"Upload Report:%s", text);
  Send(kUploadReport, task.m_nErrorType, task.m_nErrorDetail, text);
  Send(kUploadDetailReport, task.m_nErrorType, task.m_nErrorDetail, text);
}

void ReportDownload(const tagFileTask& task, bool https) {
  const CZQStringW text = FormatReportHeader(task, Direction::Download) +
                          FormatReportResult(task, OutcomeOf(task, task.m_strDns), https);
  LogInfo(kLogTag, L"Download Report Info:%s", text);
  Send(kDownloadReport, task.m_nErrorType, task.m_nErrorDetail, text, task.m_strUrl);
}

void ReportUploadDetail(const GroupFileTaskExt& task, const Bag& info, bool https) {
  const DWORD duration = info.GetDWord("dwSendRecvDuration");
  const Outcome outcome = {.errorType = TaskErrorType::Transfer,
                           .errorDetail = MapUploaderFailure(info),
                           .httpStatus = info.GetInt("nConnectErrCode"),
                           .serverCode = info.GetInt("re_nResult"),
                           .sdkCode = info.GetInt("nSubReason"),
                           .hashMs = HashDuration(task),
                           .transferMs = duration,
                           .resumeOffset = task.m_u64ResumeOffset,
                           .speed = Speed(task, duration, info.GetDWord("dwResumeLen")),
                           .serverIp = info.GetString("strSvrIp"),
                           .serverName = {},
                           .retries = 0};
  const CZQStringW text =
      FormatReportHeader(task, Direction::Upload, L"name", task.m_strLocalPath) +
      FormatReportResult(task, outcome, https);
  LogInfo(kLogTag, L"Upload detail Report:%s", text);
  Send(kUploadDetailReport, task.m_nErrorType, task.m_nErrorDetail, text);
}

void ReportDownloadDetail(const tagFileTask& task, TransferResult result, const Bag& info,
                          bool https) {
  const DWORD duration = info.GetDWord("dwDurationSingleTry");
  const uint64_t resumed = info.GetUInt64("u64ResumeLenSingleTry");
  const Outcome outcome = {.errorType = task.m_nErrorType,
                           .errorDetail = MapDownloaderResult(result),
                           .httpStatus = info.GetInt("nHttpStatusCode"),
                           .serverCode = info.GetInt("nSvrRetCode"),
                           .sdkCode = info.GetInt("nSdkRetCode"),
                           .hashMs = 0,
                           .transferMs = duration,
                           .resumeOffset = resumed,
                           .speed = Speed(task, duration, resumed),
                           .serverIp = info.GetString("strSvrIp"),
                           .serverName = task.m_strDns,
                           .retries = 0};
  const CZQStringW text =
      FormatReportHeader(task, Direction::Download) + FormatReportResult(task, outcome, https);
  LogInfo(kLogTag, L"Download Detail Report Info:%s", text);
  Send(kDownloadDetailReport, outcome.errorType, outcome.errorDetail, text,
       info.GetString("strRequestUrl"));
}

TaskErrorDetail MapUploaderFailure(const Bag& info) {
  if (info.GetInt("nConnectErrCode") != 0) return TaskErrorDetail::ConnectionError;
  const int serverCode = info.GetInt("re_nResult");
  return serverCode == 0 || serverCode == kNoServerResult ? TaskErrorDetail::UploaderError
                                                          : TaskErrorDetail::ServerError;
}

TaskErrorDetail MapDownloaderResult(TransferResult result) {
  switch (result) {
    case TransferResult::Ok:
      return TaskErrorDetail::None;
    case TransferResult::CannotConnect:
      return TaskErrorDetail::ConnectionError;
    case TransferResult::Refused:
      return TaskErrorDetail::ServerError;
    default:
      return TaskErrorDetail::DownloaderError;
  }
}
