// The sinks through which the group-file classes hear the host and each other.
#pragma once

#include "frame/hostsdk/sink.h"
#include "host/group_share.h"
#include "host/share_frame.h"

// Requests such as UploadFiles and notices such as OnGroupShareEvent go through this one
// interface. Unlike CWBChatFrameExt, which writes out its methods to check the uin first, this
// sink adds no code of its own around an event, so a check that must come before the listeners
// would need a written-out method here.
struct CGroupShareExt : Sink<IGroupShareExt> {
  SINK_EVENT(GetUploadFiles, 2);
  SINK_EVENT(UploadFiles, 2);
  SINK_EVENT(UploadFilesEx, 2);
  SINK_EVENT(DownloadFile, 2);
  SINK_EVENT(DownloadFileByXQ, 2);
  SINK_EVENT(DownloadMultiFiles, 2);
  SINK_EVENT(DeleteFiles, 2);
  SINK_EVENT(GetTaskList, 2);
  SINK_EVENT(GetAllTaskList, 2);
  SINK_EVENT(GetCompleteTaskList, 2);
  SINK_EVENT(DeleteCompleteTask, 2);
  SINK_EVENT(GetTaskInfo, 3);
  SINK_EVENT(PauseTask, 2);
  SINK_EVENT(RemoveTask, 2);
  SINK_EVENT(ResumeTask, 2);
  SINK_EVENT(RetryUploadTask, 2);
  SINK_EVENT(RemoveTaskByFileId, 2);
  SINK_EVENT(ContinueUploadTask, 2);
  SINK_EVENT(OnGroupShareEvent, 2);
  SINK_EVENT(WriteAmboTaskCtrlMsg, 4);
  SINK_EVENT(PostFileForwardFeeds, 5);
  SINK_EVENT(GroupDirectUploadFile, 2);
  SINK_EVENT(SaveGroupInfoInStorage, 5);
  SINK_EVENT(FetchGroupInfo, 2);
  SINK_EVENT(OnGroupTaskCtrlEvent, 4);
  SINK_EVENT(ClearGroupTaskCtrl, 1);
  SINK_EVENT(CheckFileUploading, 3);
  SINK_EVENT(IsFetchingUploadPrivilege, 2);
};

// Kept apart from CGroupShareExt because it serves another interface, IShareFrameExt; its two
// events are likewise declared without any handling of their own.
struct CShareFrameExt : Sink<IShareFrameExt> {
  SINK_EVENT(OnFrameCreate, 3);
  SINK_EVENT(OnDoAction, 2);
};
