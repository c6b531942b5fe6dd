/*
 * Plays a drag from the disk page to a desktop folder: a file is served over HTTP, the page asks
 * for the drag, and the step waits for the page's completion call before it compares the bytes.
 */
#include "devhost/app/console.h"
#include "devhost/app/disk_page.h"
#include "devhost/app/explorer.h"
#include "devhost/app/files.h"
#include "devhost/app/tour.h"
#include "devhost/libs/loop.h"
#include "devhost/services/http/http_server.h"

namespace devhost {

void DiskStep(const Tour& tour) {
  const auto file = WriteNoise(tour.files / L"scan.png", 300 * kKiB);
  const auto desktop = tour.files / L"desktop";
  tour.As(kBob, [&] {
    console::Line(L"Bob drags a file out of the disk page onto his desktop.");
    The<HttpServer>().Serve("/disk/scan.png", {.file = file});
    WebControl& page = OpenDiskPage();
    // The drop target is set first, as the call below starts the drag.
    DropDragsInto(desktop);
    // The page passes the folder's address, the size as text and the name separately; together,
    // address and name give the path served above.
    page.Invoke(L"DragDownload", {Util::Convert::Utf8FromWS(The<HttpServer>().Url("/disk")),
                                  std::to_string(300 * kKiB), "scan.png"});
    Require(The<Loop>().RunUntil([&] { return !page.CallsOf(L"_kz_on_complete").empty(); }),
            L"the page heard of no end");
  });
  Require(HaveSameBytes(desktop / L"scan.png", file), L"the desktop has other bytes");
  // A leftover partial or temporary file would make the count 2.
  Require(FilesUnder(desktop).size() == 1, L"more than the file was left on the desktop");
}

}  // namespace devhost
