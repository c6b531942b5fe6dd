#include "groupfile/transfer/link_adapter.h"

#include "frame/hostsdk/fan_out.h"
#include "host/groups.h"
#include "host/msg_decoder.h"

namespace {

Bag Decode(IZQBuffer* message) {
  Bag decoded;
  if (const auto decoder = GetHostService<IZQMsgDecoder>()) {
    decoder->Decode(kDownloadGroupFileMessage, message, decoded.Put());
  }
  return decoded;
}

// Without a filter every extension is called; each checks the ids for itself.
std::vector<CComPtr<IServerConfigurableActionExt>> CollectExtensionsFor(REFGUID action) {
  const auto filter = QueryHostService<IZQActionFilter>();
  if (filter) {
    const CZQStringW id = ATL::GuidToText(action);
    filter->Configure(Bag::Create().Set("string_src_id", id).Set("string_extension_id", id));
  }
  return CollectExtensions<IServerConfigurableActionExt>(L"OnAction", filter);
}

}  // namespace

DownloadGroupShareFileAdapter::DownloadGroupShareFileAdapter() {
  m_actionSink.Bind<&IServerConfigurableActionExt::OnAction>(
      this, &DownloadGroupShareFileAdapter::OnAction);
}

STDMETHODIMP DownloadGroupShareFileAdapter::GetExtension(REFGUID point, LPARAM, LPARAM,
                                                         IUnknown** sink) {
  if (!sink) return E_INVALIDARG;
  if (point != IID_IServerConfigurableActionExt) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  return m_actionSink.HandOut(sink);
}

HRESULT DownloadGroupShareFileAdapter::OnAction(const GUID* source, const Bag& parameters,
                                                const GUID* action, void* context,
                                                IZQBuffer* message) {
  if (!IsAction(source, kServerPushSource) || !IsAction(action, kDownloadGroupFileAction)) {
    return E_FAIL;
  }
  const Bag request = parameters.GetBag("pzqdata_req");
  if (!context || !message || !request || !parameters.GetBag("pzqdata_ack")) return E_FAIL;
  const Bag decoded = Decode(message);
  if (!decoded) return E_FAIL;

  const auto groupCode = static_cast<DWORD>(request.GetUInt64("uint64_group_code"));
  const Bag link = Bag::Create()
                       .Set("strUrl", decoded.GetUtf8("bytes_target_url"))
                       .Set("dwGroupUin", Util::Group::GetUinByCode(groupCode));
  // The action is now its own source, so it does not come back here.
  for (const auto& extension : CollectExtensionsFor(kDownloadGroupFileAction)) {
    extension->OnAction(&kDownloadGroupFileAction, link, &kDownloadGroupFileAction, context,
                        message);
  }
  return S_OK;
}
