// The base of the three controls that stand for a group file in a message.
#pragma once

#include "frame/hostsdk/ui/custom_control.h"
#include "groupfile/controls/shared/group_file_info.h"
#include "host/task_ctrl.h"

// Has the next download of the file shown by `ctrl`.
void AnnounceDownloadCtrl(IGroupFileTaskCtrl* ctrl, const GroupFileInfo& file);

// `I` is IGroupFileTaskCtrl or derives from it.
template <class I>
class TaskCtrlBase : public TYKCustomControl<I>, protected GroupFileInfo {
 public:
  STDMETHODIMP_(LONG) AddRefCtrl() override { return m_nCtrlRef++; }
  STDMETHODIMP_(LONG) ReleaseCtrl() override { return m_nCtrlRef--; }

  STDMETHODIMP GetCtrlInfo(IZQData** ppData) override {
    if (!ppData) return E_INVALIDARG;
    return Bag::Create()
        .Set("remotePath", m_strFileRemotePath)
        .Set("bIsInCombineMsg", m_bIsInCombineMsg)
        .HandOut(ppData);
  }
  STDMETHODIMP CancelTask(UINT_PTR) override { return S_OK; }

 protected:
  explicit TaskCtrlBase(LONG uses = 1) : m_nCtrlRef(uses) {}

  HRESULT CreateInner(IYKElement* parent, IZQData* data) {
    return TYKCustomControl<I>::Create(parent, data);
  }
  void AnnounceDownload() { AnnounceDownloadCtrl(this, *this); }

 private:
  LONG m_nCtrlRef;
};
