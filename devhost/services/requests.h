// The two channels on which requests reach the servers.
#pragma once

#include <list>

#include "devhost/host.h"
#include "host/bag.h"
#include "host/net.h"

namespace devhost {

struct Request {
  CZQStringW message;  // For a wrapped request, the inner one.
  Bag body;
};

// A `kind` below is either a member of a request's body, such as "upload_file_req", or a piece of
// its message name, such as "cmd0x391". While the user is offline every request times out.
class HOST_API Requests : public Service<IZQNetSend, IZQBigDataChannel> {
 public:
  using Server = std::function<Bag(const Bag& body)>;

  static constexpr uint64_t kTimeOutMs = 15'000;

  // A message that nobody serves cannot be sent.
  void Serve(const CZQStringW& message, Server server) { m_servers[message] = std::move(server); }

  // That member of each request that has it, or the whole body of each of that message.
  std::vector<Bag> Sent(const std::string& kind) const;

  // Each of these four befalls the next `times` requests of a kind.
  // The server is not asked; "x_req" is answered by an "x_rsp" with that "int32_ret_code".
  void Refuse(const std::string& kind, int code, size_t times = 1);
  void Rewrite(const std::string& kind, std::function<void(Bag& reply)> change, size_t times = 1);
  void Delay(const std::string& kind, uint64_t ms, size_t times = 1);
  void TimeOut(const std::string& kind, size_t times = 1) { Delay(kind, kTimeOutMs, times); }

  std::vector<Request> all;

  void Stop() override { m_meddlers.clear(); }

  STDMETHODIMP Send(IZQData* request, LPCWSTR messageName, IZQNetSendSink* sink) override;
  STDMETHODIMP Send(IZQData* request, IZQBigDataDownloadUISink* sink) override;
  STDMETHODIMP Close() override { return S_OK; }

 private:
  // How one request will be answered.
  struct Route {
    Server server;
    uint64_t delayMs = 0;
  };

  struct Meddler {
    std::string kind;
    size_t timesLeft;
    std::function<void(Route&)> meddle;
  };

  // `deliver` gets no reply after a time-out.
  HRESULT Carry(const Request& request, std::function<void(std::optional<Bag> reply)> deliver);

  std::map<CZQStringW, Server> m_servers;
  std::list<Meddler> m_meddlers;
};

}  // namespace devhost
