#include "devhost/services/requests.h"

#include <wininet.h>

#include "devhost/libs/faults.h"
#include "devhost/libs/loop.h"
#include "devhost/services/account.h"

namespace devhost {
namespace {

constexpr wchar_t kWrapperMessage[] = L"quorvex.im.cs.cmd0x3e3.ReqBody";
constexpr char kInnerMessage[] = "str_inner_message";
constexpr char kInnerBody[] = "msg_inner_body";

// Null for a request of another kind.
Bag PartOfKind(const Request& request, const std::string& kind) {
  const bool named = request.message.Find(Util::Convert::Utf8ToWS(kind)) >= 0;
  return named ? request.body : request.body.GetBag(kind.c_str());
}

Request Unwrap(const Bag& outer) {
  return {outer.GetString(kInnerMessage), outer.GetBag(kInnerBody)};
}

Bag WrapReply(const Bag& outerRequest, const Bag& reply) {
  return outerRequest.Clone()
      .Set(kInnerMessage, outerRequest.GetString(kInnerMessage).Replace(L"ReqBody", L"RspBody"))
      .Set(kInnerBody, reply);
}

}  // namespace

std::vector<Bag> Requests::Sent(const std::string& kind) const {
  std::vector<Bag> parts;
  for (const Request& request : all) {
    if (const Bag part = PartOfKind(request, kind)) parts.push_back(part);
  }
  return parts;
}

void Requests::Refuse(const std::string& kind, int code, size_t times) {
  const Server refuser = [member = kind.substr(0, kind.rfind("_req")) + "_rsp", code](const Bag&) {
    return Bag::Create().Set(member.c_str(), Bag::Create().Set("int32_ret_code", code));
  };
  m_meddlers.push_back({kind, times, [refuser](Route& route) { route.server = refuser; }});
}

void Requests::Rewrite(const std::string& kind, std::function<void(Bag&)> change, size_t times) {
  const auto meddle = [change](Route& route) {
    route.server = [change, server = route.server](const Bag& body) {
      Bag reply = server(body);
      change(reply);
      return reply;
    };
  };
  m_meddlers.push_back({kind, times, meddle});
}

void Requests::Delay(const std::string& kind, uint64_t ms, size_t times) {
  m_meddlers.push_back({kind, times, [ms](Route& route) { route.delayMs += ms; }});
}

STDMETHODIMP Requests::Send(IZQData* data, LPCWSTR messageName, IZQNetSendSink* sink) {
  if (!data || !sink || Fails("net.send")) return E_FAIL;
  const Bag request = data;
  const bool wrapped = CZQStringW(messageName) == kWrapperMessage;
  return Carry(wrapped ? Unwrap(request) : Request{messageName, request},
               [request, wrapped, held = CComPtr(sink)](const std::optional<Bag>& reply) {
                 if (!reply) return held->OnTimeOut(request);
                 return held->OnRecvReply(wrapped ? WrapReply(request, *reply) : *reply, request);
               });
}

STDMETHODIMP Requests::Send(IZQData* data, IZQBigDataDownloadUISink* sink) {
  if (!data || !sink || Fails("net.send_big")) return E_FAIL;
  const Bag request = data;
  if (request.GetBytes("pSkeyBuf") != The<Account>().LoginValue(Account::kSessionKey)) {
    return E_ACCESSDENIED;
  }
  return Carry({request.GetString("bsReqProtoMsgName"), request.GetBag("pReqProtoMsgData")},
               [request, held = CComPtr(sink)](const std::optional<Bag>& reply) {
                 held->OnDownloadComplete(reply.value_or(Bag()), request,
                                          reply ? ERROR_SUCCESS : ERROR_INTERNET_TIMEOUT);
               });
}

HRESULT Requests::Carry(const Request& request, std::function<void(std::optional<Bag>)> deliver) {
  if (!m_servers.contains(request.message)) return E_INVALIDARG;
  all.push_back(request);

  Route route{m_servers[request.message]};
  for (Meddler& meddler : m_meddlers) {
    if (meddler.timesLeft == 0 || !PartOfKind(request, meddler.kind)) continue;
    --meddler.timesLeft;
    meddler.meddle(route);
  }

  if (route.delayMs >= kTimeOutMs || !The<Account>().IsConnected() || Fails("net.reply")) {
    The<Loop>().Post([deliver] { deliver(std::nullopt); }, kTimeOutMs);
  } else {
    The<Loop>().Post([deliver, route, request] { deliver(route.server(request.body)); },
                     route.delayMs);
  }
  return S_OK;
}

}  // namespace devhost

namespace Util::Vessa::Cmd0x3e3 {

HRESULT VessaReqToCsReq(DWORD command, LPCWSTR messageName, IZQData* body, IZQData* outer) {
  if (!body || !outer || devhost::Fails("net.wrap")) return E_FAIL;
  Bag(outer)
      .Set("uint32_command", command)
      .Set(devhost::kInnerMessage, messageName)
      .Set(devhost::kInnerBody, body);
  return S_OK;
}

HRESULT CsRspToVessaRsp(LPCWSTR messageName, IZQData* reply, IZQData** body) {
  const devhost::Request inner = devhost::Unwrap(reply);
  if (inner.message != messageName || !inner.body || devhost::Fails("net.unwrap")) return E_FAIL;
  return inner.body.HandOut(body);
}

}  // namespace Util::Vessa::Cmd0x3e3
