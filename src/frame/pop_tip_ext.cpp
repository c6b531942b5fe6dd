#include "frame/pop_tip_ext.h"

#include "frame/hostsdk/log.h"
#include "frame/hostsdk/ui/elements.h"

namespace {

constexpr wchar_t kLogTag[] = L"GBKMgr_Log";

constexpr BYTE kOwnAppType = 4;
constexpr BYTE kLastOwnSubType = 1;
constexpr WORD kTextTipCommand = 0x18;
constexpr DWORD kOwnMessageFlag = 2;

constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr int kContentLines = 5;
constexpr RECT kContentMargins = {10, 28, 10, 0};

bool IsOwnTip(const Bag& tip) {
  return tip.GetByte("chMainAppType") == kOwnAppType &&
         tip.GetByte("chSubAppType") <= kLastOwnSubType;
}

bool HasPage(const Bag& tip) {
  const CZQStringW url = tip.GetString("CSBUF_0x18_TipUrl");
  return !url.IsEmpty() && url.CompareNoCase(L"none") != 0;
}

void AddStashbayTipContent(IYKBox* body, const Bag& tip) {
  if (!body || !tip) {
    LogError(kLogTag, L"%s | 出错：CStashbayExt4GBKTip::AddNewsTipTitle参数一\"pYKParent\"为空！",
             L"CStashbayExt4GBKTip::AddStashbayTipContent");
    return;
  }
  body->SetBackgroundColor(kWhite);
  const auto label = CreateElement<IYKLabel>(body);
  if (!label) return;
  label->SetName(L"NewsTipContent");
  label->SetMaxLines(kContentLines);
  label->SetTipText(LoadText(L"Tip_TextNewsTipContent"));
  label->SetStyle(L"LinkStatic");
  label->SetCursor(L"hand");
  label->SetFormat(DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
  label->SetText(tip.GetString("CSBUF_0x18_TipContent"));
  label->SetMargins(kContentMargins);
  label->SetAnchor(L"TOPLEFT,RIGHT");
  label->SetAutoHeight(TRUE);
  label->Refresh(0);
}

}  // namespace

CStashbayExt4GBKTip::CStashbayExt4GBKTip() {
  m_tipSink.Bind<&IZQGBKPopTipEvtExt::OnGetSpecialUI>(this, &CStashbayExt4GBKTip::OnGetSpecialUI);
  m_tipSink.Bind<&IZQGBKPopTipEvtExt::OnMessageEvent>(this, &CStashbayExt4GBKTip::OnMessageEvent);
}

STDMETHODIMP CStashbayExt4GBKTip::GetExtension(REFGUID point, LPARAM, LPARAM, IUnknown** sink) {
  return point == IID_IZQGBKPopTipEvtExt ? m_tipSink.HandOut(sink) : E_NOINTERFACE;
}

HRESULT CStashbayExt4GBKTip::OnGetSpecialUI(IYKElement* tipWindow, const Bag& tip) {
  if (!tipWindow) {
    LogError(kLogTag, L"%s | 出错：CZQStashbayTipMgr::OnInitUpdate有参数为空",
             L"CStashbayExt4GBKTip::OnGetSpecialUI");
    return E_FAIL;
  }
  if (!IsOwnTip(tip)) return S_FALSE;
  if (tip.GetWord("CSCmd") != kTextTipCommand || HasPage(tip)) return S_OK;

  const auto body = FindChildAs<IYKBox>(tipWindow, L"TipBody");
  AddStashbayTipContent(body, tip);
  return body ? S_OK : E_FAIL;
}

HRESULT CStashbayExt4GBKTip::OnMessageEvent(const Bag& tip, DWORD flags, LPARAM, BOOL* passOn) {
  if ((flags & kOwnMessageFlag) && IsOwnTip(tip)) return S_OK;
  if (passOn) *passOn = TRUE;
  return S_FALSE;
}
