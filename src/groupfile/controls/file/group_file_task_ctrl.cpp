// The control's life: creation, the messages and events that reach it, and its end.
#include "groupfile/controls/file/group_file_task_ctrl.h"

#include "frame/hostsdk/log.h"
#include "groupfile/controls/file_display.h"
#include "groupfile/controls/shared/drag_out.h"
#include "groupfile/controls/shared/task_states.h"

using Self = CGroupFileTaskCtrl;

CGroupFileTaskCtrl::CGroupFileTaskCtrl() {
  m_dwTaskId = kNoTask;
  m_hostViewSink.Bind<&IYKMessageListener::OnMessage>(this, &Self::OnHostViewMessage);
  m_groupShareSink.Bind<&IGroupShareExt::OnGroupShareEvent>(this, &Self::OnGroupShareEvent);
  m_groupShareSink.Bind<&IGroupShareExt::OnGroupTaskCtrlEvent>(this, &Self::OnGroupTaskCtrlEvent);
  // Registered only after both handlers are bound, so no event can meet a half-prepared sink.
  m_groupShareSink.Register();
  m_revoke.ListenForMsgPack();
}

STDMETHODIMP CGroupFileTaskCtrl::SetMsgData(IZQData* pMsgData, IUnknown*) {
  // The bag is made once, on the first call with data, and later calls copy into the same one. A
  // null argument fails and leaves the stored data alone.
  if (!m_pMsgData && pMsgData) m_pMsgData = Bag::Create();
  return m_pMsgData && pMsgData ? pMsgData->CopyTo(m_pMsgData) : E_FAIL;
}

STDMETHODIMP CGroupFileTaskCtrl::Create(IYKElement* pParent, IZQData* pParam) {
  constexpr wchar_t kFunction[] = L"CGroupFileTaskCtrl::Create";
  LogError(L"%s", L"%s", kFunction);
  if (!pParam) {
    LogError(L"%s", L"%s | NULL = pParam", kFunction);
    return E_FAIL;
  }
  // Create is called by the host, so the work runs inside NoThrow to keep exceptions from crossing
  // the COM boundary.
  return NoThrow([&] { return CreateInFrame(pParent, pParam); });
}

HRESULT CGroupFileTaskCtrl::CreateInFrame(IYKElement* parent, const Bag& param) {
  if (const HRESULT hr = CreateInner(parent, param); FAILED(hr)) return hr;
  m_pFrameContainer = param.GetInterface<IYKFrame>("iFrameContainer");
  CreateUI(param);
  ReportAction(FileReport::kCtrlCreated);
  m_nSource = param.GetEnum<MessageSource>("nSource");
  m_pDataMsg = param.GetBag("DataMsg");
  SetName(L"GroupFileUploadTaskCtrl");
  // Needs both the frame container and the links that CreateUI has made. The document source below
  // needs m_nSource, which is read just above.
  ListenToChat();
  m_preview.SetDocSource(CalcDocSource(m_nSource, this));
  return S_OK;
}

void CGroupFileTaskCtrl::CreateUI(const Bag& param) {
  // Comes first because the file name and the size text feed the card.
  InitData(param);
  BeginUpdate();
  const bool built =
      m_card.Build(this, {GetFileIconPath(SafeFileName()), m_strFileSizeText, IsPreviewAllowed()});
  if (built) {
    RequestThumbnail();
    RefreshStateLook();
  }
  // Reached whether or not the card was built, so that BeginUpdate is always paired on a normal
  // return. A failed build stops after it, yet Create still reports success.
  EndUpdate();
  if (!built) return;
  // A file that the user sent is announced only inside a combined message; one from somebody else
  // always is.
  if (!m_bSelfSent || m_bIsInCombineMsg) AnnounceDownload();
  BindLinkClicks();
}

void CGroupFileTaskCtrl::RequestThumbnail() {
  // Without a local path the name still has the suffix that decides the kind.
  const CZQStringW source = m_strFileLocalPath.IsEmpty() ? SafeFileName() : m_strFileLocalPath;
  if (HasSuffixOfKind(source, FileKind::Picture) || HasSuffixOfKind(source, FileKind::Video)) {
    m_thumbnail.Start(*this, source, m_card.m_spIcon);
  }
}

// In the order in which the context menu repeats them.
std::array<Self::ActionLink, 7> CGroupFileTaskCtrl::ActionLinks() const {
  // A label may be null: when preview is not allowed, the third entry has a handler but no label.
  // Whoever walks the list must allow for that.
  return {{
      {m_card.m_spOnlinePreviewLink, &Self::OnlinePreviewFile},
      {m_card.m_spMainLink, &Self::OnMainButtonClick},
      {m_card.m_spPreviewLink, &Self::PreviewFile},
      {m_card.m_spSecondLink, &Self::OnSecondButtonClick},
      {m_card.m_spForwardLink, &Self::ForwardFile},
      {m_card.m_spOnlineEditLink, &Self::OnFileTransToTumbraDocx},
      {m_card.m_spDocDiscussLink, &Self::OnDocDiscuss},
  }};
}

void CGroupFileTaskCtrl::BindLinkClicks() {
  const auto bind = [this](IYKElement* element, Handler onClick) {
    m_clicks.Listen(element, YKEventId::LinkClick, this, onClick);
  };
  // Bound once, whatever text a link shows later, so the handlers of the main and the second link
  // have to go by the current state.
  for (const ActionLink& link : ActionLinks()) bind(link.label, link.onClick);
  for (IYKFrame* element : m_card.InfoElements()) bind(element, &Self::OnOpenLinkClick);
  bind(m_card.m_spMoreButton, &Self::OnMoreButtonClick);
  bind(m_card.m_spDownloadFromLink, &Self::OnDownloadFromLinkClick);
}

// The tips float above the chat, so they must be moved and hidden with the link that they point at.
void CGroupFileTaskCtrl::ListenToChat() {
  // Climbs from the container's own parent chain to the nearest host view; the result may be null,
  // and then the tips stay hidden.
  m_spHostView = FindAncestorWithIID<IWBHostView>(GetFrameContainerOf(m_pFrameContainer));
  m_tips.Attach(m_card.m_spOnlineEditLink, m_pFrameContainer, m_spHostView);

  m_moreButtonMessages.Listen(m_card.m_spMoreButton);
  // The more button shares a row with the edit link, so its appearing or vanishing can shift the
  // link that the guide tip points at.
  m_moreButtonMessages.AddHandler(m_card.m_spMoreButton, YKMessageId::HiddenChanged, &m_tips,
                                  &DocTips::PositionGuideTip);
  m_richEditMessages.Listen(m_pFrameContainer);
  m_richEditMessages.AddHandler(m_pFrameContainer, YKMessageId::Moved, &m_tips,
                                &DocTips::PositionDocxTipBubble);
  if (const auto view = Query<IYKMessageSupporter>(m_spHostView)) {
    view->AddMessageListener(m_hostViewSink);
  }
}

STDMETHODIMP CGroupFileTaskCtrl::Destroy() {
  // Declared outside the lambda, so the object outlives the whole teardown even if a removed
  // listener held the last reference.
  const auto hold = KeepAlive();
  return NoThrow([this] {
    m_tips.CloseTips();
    m_menu.Discard();
    m_richEditMessages.RemoveAll();
    if (const auto view = Query<IYKMessageSupporter>(m_spHostView)) {
      // Undoes the registration made in ListenToChat, while m_spHostView is still at hand and
      // before the base class tears down.
      view->RemoveMessageListener(m_hostViewSink);
    }
    return MirroredTaskCtrl::Destroy();
  });
}

STDMETHODIMP CGroupFileTaskCtrl::OnMessage(IYKElement* element, YKMessage* message, LPARAM a,
                                           LPARAM b, LPARAM c) {
  if (!message) return E_POINTER;
  // A handler below may lead to the control's destruction, and the base class is still called
  // afterwards.
  const auto hold = KeepAlive();
  return NoThrow([&] {
    // The drag is answered here and does not reach the base class, unlike the hover and the
    // context menu, which are passed on after their own handling.
    if (message->id == YKMessageId::DragBegin) {
      return OnDragOut(static_cast<YKDragBeginMessage&>(*message));
    }
    // The null test keeps a message without an element from matching a more button that was never
    // made.
    if (message->id == YKMessageId::PointerOver && element && element == m_card.m_spMoreButton) {
      OnMoreButtonHover();
    } else if (message->id == YKMessageId::ContextMenu && m_card.IsInFileArea(element)) {
      OnFileAreaContextMenu(static_cast<YKMouseMessage&>(*message).point);
    }
    return MirroredTaskCtrl::OnMessage(element, message, a, b, c);
  });
}

HRESULT CGroupFileTaskCtrl::OnDragOut(YKDragBeginMessage& drag) {
  if (m_bLocalFileExist) return SupplyFileDrag(*this, m_card.m_spInfoArea, drag);
  // With no local file there is nothing to drag out.
  drag.allowed = FALSE;
  return E_NOTIMPL;
}

// The chat must not act on an upload's message before the server has confirmed it.
STDMETHODIMP CGroupFileTaskCtrl::QueryActionEnabled(BOOL* pbEnabled) {
  if (!pbEnabled) return E_FAIL;
  // A paused download is enabled and a paused upload is not. A completed upload stays disabled
  // until OnMsgPackReady sets the flag; any other state is disabled only while an upload runs.
  if (m_nTaskState == TaskState::Paused) {
    *pbEnabled = !m_bUploadCtrl;
  } else if (m_nTaskState == TaskState::UploadComplete) {
    *pbEnabled = m_bMsgPackReady;
  } else {
    *pbEnabled = !IsUploadRunningState(m_nTaskState);
  }
  return S_OK;
}

STDMETHODIMP CGroupFileTaskCtrl::GetMsgIdentity(IZQData** ppData) {
  if (!ppData) return E_FAIL;
  return Bag::Create().Set("dwMsgTime", m_dwTime).Set("dwMsgRand", m_dwRandom).HandOut(ppData);
}

TaskMirror CGroupFileTaskCtrl::Mirror() const {
  // Worked out anew on each call: time 1000 and random 7 give 1007, and the value moves when
  // OnMsgPackReady replaces the time.
  return {TaskCtrlEventSource::NormalCtrl, m_dwTime + m_dwRandom};
}

HRESULT CGroupFileTaskCtrl::OnEventChange(const Bag& event, GroupShareEventType type) {
  LogError(kLogTag, L"EventChange:%d", type);
  switch (type) {
    case GroupShareEventType::NewTask:
    case GroupShareEventType::TaskAbort:
      return S_OK;
    case GroupShareEventType::TaskComplete:
      return OnTaskComplete(event);
    case GroupShareEventType::TaskPause:
      return OnTaskPause(event);
    case GroupShareEventType::TaskResume:
      return OnTaskResume(event);
    case GroupShareEventType::StartProgress:
      return OnStartProgress(event);
    case GroupShareEventType::StateChange:
      return OnStateChange(event);
    case GroupShareEventType::SecurityStateChange:
      return OnSecurityStateChange(event);
    default:
      // Types without a case of their own change no task state here and only give the guide tip a
      // chance to appear.
      ShowGuideTips();
      return S_OK;
  }
}

HRESULT CGroupFileTaskCtrl::OnGroupShareEvent(DWORD dwGroupUin, IZQData* pData) {
  return m_revoke.OnGroupShareEvent(dwGroupUin, pData);
}

RevokeSubject CGroupFileTaskCtrl::DescribeForRevoke() const {
  return RevokeSubjectOf(*this, m_pDataMsg);
}

void CGroupFileTaskCtrl::OnMsgPackReady(DWORD msgTime) {
  // Also changes what GetMsgIdentity and Mirror return from now on, while the flag below enables
  // the actions of a completed upload.
  m_dwTime = msgTime;
  m_bMsgPackReady = true;
}
