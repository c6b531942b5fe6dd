#include "devhost/services/group_share.h"

#include "devhost/core.h"
#include "devhost/libs/faults.h"
#include "host/account.h"
#include "host/groups.h"

namespace devhost {
namespace {

class GroupObject : public CComObjectRoot, public IDispatchImpl<IZQGroup> {
 public:
  COM_MAP(IZQGroup);

  explicit GroupObject(DWORD uin) : m_uin(uin) {}

  STDMETHODIMP GetSelfRank(BOOL* isAdministrator, BOOL* isOwner) override {
    return GetMemberRank(Util::Contact::GetSelfUin(), isAdministrator, isOwner);
  }
  STDMETHODIMP GetMemberRank(DWORD memberUin, BOOL* isAdministrator, BOOL* isOwner) override {
    return Util::Group::GetIsUserAdminOrCreator(m_uin, memberUin, *isAdministrator, *isOwner)
               ? S_OK
               : E_FAIL;
  }

 private:
  const DWORD m_uin;
};

// The extensions take a task by its packed form, not by its id.
template <class Command>
void CommandTask(Command command, DWORD groupUin, DWORD taskId) {
  const Bag task = Bag::Create();
  Util::GroupShare::GetTaskInfo(groupUin, taskId, task);
  if (task.Has("taskType")) The<Core>().Notify(command, groupUin, task);
}

}  // namespace

STDMETHODIMP GroupShare::GetGroup(DWORD groupUin, IZQGroup** group) {
  if (!Util::Group::IsGroupExist(groupUin) || Fails("group.object")) return E_FAIL;
  return Make<GroupObject>(groupUin).CopyTo(group);
}

STDMETHODIMP GroupShare::GetGroupCode(DWORD groupUin, DWORD* groupCode) {
  if (!Util::Group::IsGroupExist(groupUin)) return E_FAIL;
  return Give(groupCode, Util::Group::GetCodeByUin(groupUin));
}

}  // namespace devhost

namespace Util::GroupShare {

using devhost::CommandTask;
using devhost::Core;
using devhost::The;

void DownloadFile(DWORD groupUin, LPCWSTR remotePath, LPCWSTR fileName, uint64_t fileSize,
                  BOOL saveToDefault) {
  NewDownloadFile(groupUin, remotePath, fileName, fileSize, saveToDefault, FALSE, nullptr);
}

void NewDownloadFile(DWORD groupUin, LPCWSTR remotePath, LPCWSTR fileName, uint64_t fileSize,
                     BOOL saveToDefault, BOOL isFolder, IZQData* extraData) {
  The<Core>().Notify(&IGroupShareExt::DownloadFile, groupUin,
                     Bag::Create()
                         .Set("remotePath", remotePath)
                         .Set("fileName", fileName)
                         .Set("fileSize", fileSize)
                         .Set("saveToDefault", saveToDefault)
                         .Set("dwDownloadTaskTyep", isFolder)
                         .Set("dExtData", extraData));
}

void GetTaskInfo(DWORD groupUin, DWORD taskId, IZQData* task) {
  The<Core>().Notify(&IGroupShareExt::GetTaskInfo, groupUin, taskId, task);
}

void PauseTask(DWORD groupUin, DWORD taskId) {
  CommandTask(&IGroupShareExt::PauseTask, groupUin, taskId);
}

void ResumeTask(DWORD groupUin, DWORD taskId) {
  CommandTask(&IGroupShareExt::ResumeTask, groupUin, taskId);
}

void CancelTask(DWORD groupUin, DWORD taskId) {
  CommandTask(&IGroupShareExt::RemoveTask, groupUin, taskId);
}

void RetryUploadTask(DWORD groupUin, DWORD taskId) {
  The<Core>().Notify(&IGroupShareExt::RetryUploadTask, groupUin, taskId);
}

void OnAbortUploadGroupFile(DWORD groupUin, IZQData* reason) {
  The<devhost::GroupShare>().abortedUploads.push_back({groupUin, Bag(reason).GetDWord("dwRet")});
}

}  // namespace Util::GroupShare
