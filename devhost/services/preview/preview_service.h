// The preview service: it hands out a key for a group's file over HTTP, and its page shows the file
// to whoever brings that key and the login cookies.
#pragma once

#include <atomic>

#include "devhost/services/http/http_server.h"
#include "devhost/services/preview/web_element.h"

namespace devhost {

class HOST_API PreviewService : public Service<> {
 public:
  static constexpr char kKeyPath[] = "/preview/key";
  static constexpr wchar_t kPageHost[] = L"preview.quorvex.example";
  static constexpr uint64_t kSizeLimit = 50 * 1024 * 1024;

  PreviewService();

  // What the page at the element's last URL does once it is loaded.
  void RunPage(WebElement& web);

  // The names of the files that a page has shown.
  std::vector<CZQStringW> shown;
  // Leaves the pages silent, so that a test can speak for them.
  bool silentPages = false;

  void Stop() override { m_stopped = true; }

 private:
  struct Ticket {
    DWORD groupUin;
    CZQStringW fileId;
  };

  HttpResponse AnswerOnMainLoop(const HttpRequest& request);
  HttpResponse Answer(const HttpRequest& request);

  std::map<CZQStringW, Ticket> m_tickets;  // By key.
  std::atomic<bool> m_stopped = false;
};

}  // namespace devhost
