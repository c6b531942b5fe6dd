// Links to group files: pushed by the server, clicked in a message, or shown as a frame.
#include <optional>

#include "frame/extension/stashbay_ext.h"
#include "frame/hostsdk/groupshare/remote_path.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/reports.h"
#include "frame/hostsdk/ui/elements.h"
#include "host/rich_edit.h"

namespace {

constexpr wchar_t kLinkRoute[] = L"strLinkRouteName";

constexpr SIZE kProgressFrameSize = {77, 24};
constexpr int kProgressBarTop = 3;
constexpr int kProgressBarHeight = 14;
constexpr DWORD kProgressTextColor = 0xFF75797A;
// The plug-in keeps no ids of a chat's blue bars, so it names none when it removes the tip.
constexpr DWORD kNoBlueBar = 0xFFFFFFFF;

bool NamesAFile(const GroupFileLink& link) {
  const CZQStringW fileId = GetFileIdFromRemotePath(link.remotePath);
  return link.hasMarker && fileId.View().find_first_not_of(L'/') != std::wstring_view::npos;
}

void FixSize(IYKFrame& frame) {
  frame.SetAutoHeight(FALSE);
  frame.SetAutoWidth(FALSE);
  frame.SetSize(kProgressFrameSize.cx, kProgressFrameSize.cy);
}

// The bar starts hidden, and the label lies on it. Nothing when a part cannot be made.
std::optional<RichFrameProgress> BuildRichFrameProgress(IYKFrame* frame) {
  FixSize(*frame);
  const auto container = CreateElement<IYKFrame, NewFrameworkElement>(frame);
  if (!container) return std::nullopt;
  FixSize(*container);

  const auto bar = CreateElement<IYKProgress, NewFrameworkElement>(container);
  if (!bar) return std::nullopt;
  bar->SetStyle(L"progress");
  bar->SetSize(kProgressFrameSize.cx, kProgressBarHeight);
  bar->SetPosition(0, kProgressBarTop);
  bar->SetRange(0, 100);
  bar->SetHidden(TRUE);

  const auto label = CreateElement<IYKLabel, NewFrameworkElement>(bar);
  if (!label) return std::nullopt;
  label->SetFillParent(TRUE);
  label->SetFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  label->SetTextColor(kProgressTextColor);
  return RichFrameProgress{container, bar, label};
}

}  // namespace

void CStashbayExt::ServeLinks() {
  m_actionSink.Bind<&IServerConfigurableActionExt::OnAction>(this, &CStashbayExt::OnAction);
  m_routeSink.Bind<&IZQDataRouteFilterExt::OnRouteData>(this, &CStashbayExt::OnRouteData);
  const bool registered =
      m_routeSink.Register(Bag::Create().Set("route", kLinkRoute).Set("level", L"100"));
  LogError(L"CStashbayExt", L"ret:%d", registered);
}

// The server's own action comes here by way of DownloadGroupShareFileAdapter.
HRESULT CStashbayExt::OnAction(const GUID* source, const Bag& parameters, const GUID* action) {
  if (!IsAction(source, kDownloadGroupFileAction) || !IsAction(action, kDownloadGroupFileAction)) {
    return E_FAIL;
  }
  if (!parameters) return E_INVALIDARG;
  OpenGroupFileLink(parameters.GetString("strUrl"), parameters.GetDWord("dwGroupUin"));
  return S_OK;
}

HRESULT CStashbayExt::OnRouteData(const CZQStringW& route, const Bag& input, IZQData* output) {
  LogError(L"OnRouteData", L"bsRouteName:%s", route);
  const Bag info = input.GetBag("pIDataInfo");
  if (route != kLinkRoute || !info) return E_FAIL;
  if (info.GetEnum("nChatFrameType", ChatType::None) == ChatType::Group) {
    OnGroupLinkClicked(input.GetGuid("guidLink"), info);
  }
  const auto next = GetHostService<IZQMsgDataService>();
  return next ? next->RouteData(route, input, output) : E_FAIL;
}

void CStashbayExt::OnGroupLinkClicked(REFGUID kind, const Bag& info) {
  const DWORD uin = info.GetDWord("dwChatFrameID");
  if (kind == kDismissTipLink) {
    Report(L"0x80022BA");
    Util::ChatSession::DeleteTipInContactChatSession(uin,
                                                     Bag::Create().Set("nBlueBarID", kNoBlueBar));
  } else if (kind == kGroupFileLink) {
    OpenGroupFileLink(info.GetString("c_strMsgLinkUrl"), uin);
  }
}

// The handler makes the link's file name safe, as it does every sender's.
void CStashbayExt::OpenGroupFileLink(const CZQStringW& text, DWORD uin) {
  if (text.IsEmpty() || text == L"share") return Report(L"0x80022B8");
  Report(L"0x80022B7");
  const GroupFileLink link = ParseGroupFileLink(text);
  if (uin == 0 || !NamesAFile(link)) return;
  if (const auto handler = GetHandler(uin)) {
    handler->DownloadFile(link.remotePath, link.fileName, 0, FALSE, FALSE, nullptr);
  }
}

void CStashbayExt::OnRichFrameEvent(const Bag& data) {
  CComPtr<IYKFrame> frame;
  if (const auto object = data.GetInterface<IWBRichFrameObj>("pRichFrameObj")) {
    object->GetElement(frame.Put());
  }
  if (!frame) return;
  std::optional<RichFrameProgress> progress = BuildRichFrameProgress(frame);
  // The frame of a text that names no group file keeps its element unfiled.
  const GroupFileLink link = ParseGroupFileLink(data.GetString("strInfo"));
  if (progress && link.hasMarker) {
    m_richFrames.SetChatObject(data.GetDWord("dwUin"), link.remotePath, std::move(*progress));
  }
}
