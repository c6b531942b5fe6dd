// The numbered reports that describe one transfer, or one try of it, in a line of columns.
#pragma once

#include "groupfile/transfer/upload_task.h"
#include "host/transfer_services.h"

void ReportUpload(const GroupFileTaskExt& task, bool https);
void ReportDownload(const tagFileTask& task, bool https);

// `info` is what the uploader, or the downloader, says about the try.
void ReportUploadDetail(const GroupFileTaskExt& task, const Bag& info, bool https);
void ReportDownloadDetail(const tagFileTask& task, TransferResult result, const Bag& info,
                          bool https);

TaskErrorDetail MapUploaderFailure(const Bag& info);
TaskErrorDetail MapDownloaderResult(TransferResult result);
