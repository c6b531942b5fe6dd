/*
 * Finds the preview window on the desktop, tells which of its faces is visible, and clicks its
 * retry link.
 */
#include "devhost/app/previews.h"

namespace devhost {

Element* PreviewWindow() { return The<Desktop>().FindWindowNamed(L"GroupSharePreViewerWnd"); }

PreviewFace ShownPreviewFace() {
  constexpr std::pair<LPCWSTR, PreviewFace> kFaces[] = {{L"loadingFrame", PreviewFace::Loading},
                                                        {L"webkit", PreviewFace::Page},
                                                        {L"errorFrame", PreviewFace::Error}};
  const Element* window = PreviewWindow();
  // The visible faces are collected and not just the first one taken, so that a window between two
  // faces does not pass for either: with both loadingFrame and webkit visible, the size is 2 and
  // the answer None.
  std::vector<PreviewFace> shown;
  for (const auto& [name, face] : kFaces) {
    const Element* element = window ? window->Find(name) : nullptr;
    if (element && element->Visible()) shown.push_back(face);
  }
  return shown.size() == 1 ? shown.front() : PreviewFace::None;
}

bool RetryPreview() { return PreviewWindow() && PreviewWindow()->Find(L"LinkStatic")->Click(); }

}  // namespace devhost
