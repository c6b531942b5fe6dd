/*
 * Sends a file through the cloud page and back, then compares the two copies.
 */
#include "devhost/app/cloud_page.h"
#include "devhost/app/console.h"
#include "devhost/app/files.h"
#include "devhost/app/tour.h"

namespace devhost {

void CloudStep(const Tour& tour) {
  constexpr uint64_t kSize = 3 * kMiB;
  const auto original = WriteNoise(tour.files / L"cloud" / L"thesis.pdf", kSize);
  // The copy gets another name because it lies in the same folder as the original.
  const auto copy = original.parent_path() / L"thesis (from the cloud).pdf";

  tour.As(kAlice, [&] {
    WebControl& page = OpenCloudPage();
    console::Line(L"Alice opens her cloud drive. Its page hashes and uploads thesis.pdf.");
    // The address that the upload returns is what the download below starts from.
    const CZQStringW url = UploadThroughPage(page, original);
    console::Line(L"The page downloads the file again.");
    DownloadThroughPage(page, url, kSize, copy);
  });
  Require(HaveSameBytes(original, copy), L"the file came back changed");
}

}  // namespace devhost
