/*
 * Times how long the cloud drive's page takes to list a large folder tree, divided by the time of
 * a plain recursive walk over the same tree. The tree is planted once, before the client starts,
 * and both measures then read it in turn for five rounds. Both must also count exactly kEntries,
 * so a listing that is fast because it is incomplete fails instead of scoring well.
 */
#include "bench/benchmarks.h"
#include "devhost/app/cloud_page.h"

namespace bench {
namespace {

using namespace devhost;

constexpr int kFolders = 200;
constexpr int kFilesInEach = 500;
// The root, and for each folder itself and its files: 1 + 200 * 501 = 100201.
constexpr int kEntries = 1 + kFolders * (1 + kFilesInEach);

void PlantTree(const std::filesystem::path& root) {
  for (int i = 0; i < kFolders; ++i) {
    const auto folder = root / (L"album " + std::to_wstring(i));
    std::filesystem::create_directory(folder);
    for (int j = 0; j < kFilesInEach; ++j) {
      const auto file = folder / (L"photo " + std::to_wstring(j) + L".jpg");
      CloseHandle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    }
  }
}

// Counts the folder and all that is under it.
int Walk(const std::wstring& folder) {
  // Counts `folder` itself, which is why the loop adds nothing of its own for a subfolder.
  int entries = 1;
  WIN32_FIND_DATAW item;
  const HANDLE search = FindFirstFileW((folder + L"\\*.*").c_str(), &item);
  for (bool found = search != INVALID_HANDLE_VALUE; found; found = FindNextFileW(search, &item)) {
    const std::wstring_view name = item.cFileName;
    if (!(item.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      // Following these two would walk the same folder, or its parent, over and over.
      ++entries;
    } else if (name != L"." && name != L"..") {
      entries += Walk(folder + L'\\' + item.cFileName);
    }
  }
  FindClose(search);
  return entries;
}

}  // namespace

// From the page's request until it has read the last line, to a bare walk of the same tree.
double ScanBenchmark() {
  const TempFolder home;
  const TempFolder tree;
  PlantTree(tree.Path());

  double ratio = 0;
  RunClient({.home = home.Path()}, [&] {
    WebControl& page = OpenCloudPage();
    const auto forPage = [&] {
      std::string lines;
      const double seconds = Seconds([&] { lines = ListThroughPage(page, tree.Path()); });
      Require(std::ranges::count(lines, '\n') == kEntries, L"the page's list is incomplete");
      return seconds;
    };
    const auto bare = [&] {
      return Seconds([&] { Require(Walk(tree.Path()) == kEntries, L"the walk is incomplete"); });
    };
    ratio = Ratio(5, forPage, bare);
  });
  return ratio;
}

}  // namespace bench
