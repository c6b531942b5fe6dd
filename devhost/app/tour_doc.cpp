/*
 * Sends a file as an online document and checks that the link which the group receives leads to
 * the same bytes.
 */
#include "devhost/app/console.h"
#include "devhost/app/doc_sending.h"
#include "devhost/app/files.h"
#include "devhost/app/tour.h"
#include "devhost/services/documents.h"

namespace devhost {

void DocStep(const Tour& tour) {
  const auto file = WriteNoise(tour.files / L"minutes.docx", 40 * kKiB);
  tour.As(kAlice, [&] {
    console::Line(L"Alice sends the minutes as an online document.");
    const CZQStringW link = SendDocumentAndShow(file);
    console::Line(L"The group receives " + link);
    // Compared while the client still runs, since the link is local to this block.
    Require(HaveSameBytes(Documents::FileOf(link), file), L"the link leads to other bytes");
  });
}

}  // namespace devhost
