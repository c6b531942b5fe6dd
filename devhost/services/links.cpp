/*
 * Carries links to the extensions. ClickLink wraps a link in bags and sends it down the chain of
 * route filters, where a filter hands it on by way of PassOn; what no filter ends lands in
 * `arrived`. PushLink encodes the link as a server's message instead and notifies the action
 * extensions, for which the constructor of ServerActions offers a filter class.
 */
#include "devhost/services/links.h"

#include "devhost/core.h"
#include "devhost/services/msg_decoder.h"

namespace devhost {
namespace {

// The host's configuration lists every action extension for the one action that it knows.
class ActionFilter : public CComObjectRoot, public IDispatchImpl<IZQActionFilter> {
 public:
  COM_MAP(IZQActionFilter, IZQExtensionFilter);

  STDMETHODIMP Configure(IZQData* ids) override {
    const CZQStringW known = ATL::GuidToText(kDownloadGroupFileAction);
    // Both ids must name the known action. Until Configure has found that, Excludes turns every
    // extension away.
    m_known = Bag(ids).GetString("string_src_id") == known &&
              Bag(ids).GetString("string_extension_id") == known;
    return S_OK;
  }
  STDMETHODIMP_(BOOL) Excludes(IZQExtension*) override { return !m_known; }

 private:
  bool m_known = false;
};

}  // namespace

void DataRoutes::ClickLink(REFGUID kind, LPCWSTR url, ChatId chat) {
  const Bag info = Bag::Create()
                       .Set("dwChatFrameID", chat.uin)
                       .Set("nChatFrameType", chat.type)
                       .Set("c_strMsgLinkUrl", url);
  Route(L"strLinkRouteName", Bag::Create().Set("guidLink", kind).Set("pIDataInfo", info));
}

HRESULT DataRoutes::Route(LPCWSTR route, const Bag& input, const Bag& output) {
  const auto filters = The<Core>().Extensions<IZQDataRouteFilterExt>();
  // A filter may start another Route from within its call, so the outer chain is set aside and put
  // back afterwards. With filters A, B and C, a Route started by A runs through all three, and
  // then B and C are still left for the outer one.
  auto outer = std::exchange(m_filtersLeft, {filters.begin(), filters.end()});
  const HRESULT hr = PassOn(route, input, output);
  m_filtersLeft = std::move(outer);
  return hr;
}

HRESULT DataRoutes::PassOn(LPCWSTR route, const Bag& input, const Bag& output) {
  while (!m_filtersLeft.empty()) {
    const auto filter = m_filtersLeft.front();
    // Taken off before the call, because the filter may call PassOn itself and must then reach the
    // next one, not itself again. The local copy keeps the filter referenced meanwhile.
    m_filtersLeft.pop_front();
    if (const HRESULT hr = filter->OnRouteData(route, input, output); SUCCEEDED(hr)) return hr;
  }
  arrived.push_back({route, input});
  return S_OK;
}

ServerActions::ServerActions() {
  The<Core>().OfferClass(IID_IZQActionFilter, [] { return Make<ActionFilter>()->KeepAlive(); });
}

void ServerActions::PushLink(const CZQStringW& url, DWORD groupCode) {
  const Bag parameters =
      Bag::Create()
          .Set("pzqdata_req", Bag::Create().Set("uint64_group_code", uint64_t{groupCode}))
          .Set("pzqdata_ack", Bag::Create());
  // The decoder finds the content only under the name used here, so the receiver must decode with
  // the same one.
  const Buffer message =
      MsgDecoder::Encode(kDownloadGroupFileMessage, Bag::Create().SetUtf8("bytes_target_url", url));
  The<Core>().Notify(&IServerConfigurableActionExt::OnAction, &kServerPushSource, parameters,
                     &kDownloadGroupFileAction, this, message);
}

CZQStringW MakeGroupFileLink(CZQStringW remotePath, const CZQStringW& fileName) {
  // The path "/102/ab" and the name "a.txt" end the link with "!102!ab$a.txt".
  return L"https://files.example/share/" + remotePath.Replace(L"/", L"!") + L"$" + fileName;
}

}  // namespace devhost
