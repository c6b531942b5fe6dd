// The card of a picture that another member has shared. A click shows the picture, after
// downloading it into the picture cache if need be.
#pragma once

#include "frame/hostsdk/ui/listeners.h"
#include "groupfile/controls/shared/task_ctrl_base.h"
#include "groupfile/controls/shared/thumbnail_request.h"

class CGroupPictureDownloadTaskCtrl : public TaskCtrlBase<IGroupFileTaskCtrl> {
 public:
  CGroupPictureDownloadTaskCtrl() : TaskCtrlBase(0) {}

  // SetMsgData comes first.
  STDMETHODIMP Create(IYKElement* pParent, IZQData* pParam) override;
  STDMETHODIMP OnMessage(IYKElement* element, YKMessage* message, LPARAM a, LPARAM b,
                         LPARAM c) override;

  STDMETHODIMP FireTaskCtrlEvent(IZQData* pParam, GroupShareEventType dwEventType) override;
  STDMETHODIMP SetMsgData(IZQData* pMsgData, IUnknown*) override;
  STDMETHODIMP UpdateTaskId(DWORD dwGroupId, DWORD dwTaskId) override;
  STDMETHODIMP GetCtrlInfo(IZQData** ppData) override;

 private:
  // picture_download_ctrl.cpp
  void ParseMsgData();
  void OnPictureClick();
  void StartDownload();
  void OnTaskComplete(const Bag& event);
  void OpenPicture() const;
  void OnDownloadFromClick() const;

  // picture_download_ctrl_layout.cpp
  void CreateUI();
  void CreateFooter();
  void CreateCard();
  void CreateThumbnail();
  void CreateNameText();

  Bag m_pMsgData;
  bool m_bOpenWhenDownloaded = false;
  CComPtr<IYKBox> m_spCard;
  CComPtr<IYKLabel> m_spNameText;
  CComPtr<IYKImage> m_spThumbnail;
  ThumbnailRequest m_thumbnailRequest;
  CYKEventListenerHelper m_events;
  CYKMessageListenerHelper m_messages;
};
