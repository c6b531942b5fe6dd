/*
 * Serves a file over HTTP, has the download manager fetch it, and compares the result with the
 * source.
 */
#include "devhost/app/console.h"
#include "devhost/app/fetch.h"
#include "devhost/app/files.h"
#include "devhost/app/tour.h"
#include "devhost/services/http/http_server.h"

namespace devhost {

void FetchStep(const Tour& tour) {
  const auto source = WriteNoise(tour.files / L"web" / L"manual.pdf", kMiB);
  // Both files have the same name, so the source lies in a folder of its own.
  const auto target = tour.files / L"manual.pdf";
  tour.As(kAlice, [&] {
    const CZQStringW url = The<HttpServer>().Serve("/manual.pdf", {.file = source});
    console::Line(L"A COM client has the download manager fetch " + url);
    Fetch(url, target, ShowFetchProgress(target));
  });
  Require(HaveSameBytes(source, target), L"the fetched file differs from the served one");
}

}  // namespace devhost
