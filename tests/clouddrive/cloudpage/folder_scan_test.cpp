/*
 * Scans folders through the page's script calls and checks the list, the messages and the search
 * pattern for long folders. A test plants files, answers the folder dialog in advance and starts
 * the scan, which goes on after the call has returned, so results are read once the complete
 * message has come. The scanned folder is an item too: 1200 planted files give 1201.
 */
#include "clouddrive/cloudpage/folder_scan.h"
#include "tests/clouddrive/cloud_page_test.h"

namespace {

constexpr wchar_t kComplete[] = L"PXCLIENT_OnAsyncSelectFolderComplete";

class CloudFolders : public CloudPageTest {
 protected:
  // Each line with "~" for the test's folder, in no particular order.
  Texts List(int maxDepth = 0) {
    // The page gives one text with \r\n after each item; anything behind the last line end is
    // dropped. A depth of 0 sets no limit, just as -1 does.
    CZQStringW text = Util::Convert::Utf8ToWS(ListThroughPage(*m_page, Path(), maxDepth));
    text.Replace(Path().native(), L"~\\");
    Texts lines;
    for (int end; (end = text.Find(L"\r\n")) >= 0; text = text.Mid(end + 2)) {
      lines.push_back(text.Left(end));
    }
    return lines;
  }

  void PlantFiles(int count) {
    for (int i = 0; i < count; ++i) WriteBytes(Path(std::to_wstring(i)), "");
  }

  Json::Value StartScan() {
    // The dialog's answer has to be in place before the call, which asks for the folder at once.
    // The value returned is the scan's id.
    The<Dialogs>().ChooseFiles({Path()});
    return Invoke(L"AsyncSelectFolder", {"", 0, ""}).value;
  }
};

TEST_F(CloudFolders, ListsTheTreeDownToTheDepthAskedFor) {
  SetFileAttributesW(WriteBytes(Path(L"hidden"), "abc").c_str(), FILE_ATTRIBUTE_HIDDEN);
  WriteBytes(Path(L"my 照片") / L"deep" / L"b.jpg", "12345");

  EXPECT_THAT(List(1), UnorderedElementsAre(L"D ~\\ 0", L"F ~\\hidden 3", L"D ~\\my 照片\\ 0"));
  EXPECT_THAT(List(-1),
              UnorderedElementsAre(L"D ~\\ 0", L"F ~\\hidden 3", L"D ~\\my 照片\\ 0",
                                   L"D ~\\my 照片\\deep\\ 0", L"F ~\\my 照片\\deep\\b.jpg 5"));
}

// Wine takes a long plain path as it is, but drops a folder name's last dot from it, as Windows
// does; only the long form keeps the folder that the scan has found.
TEST_F(CloudFolders, StaysInsideTheTreeOnLongPaths) {
  const std::wstring name(200, L'n');
  const std::wstring outer = LR"(\\?\)" + Path(name).native();
  const std::wstring inner = outer + L"\\" + name + L".";
  ASSERT_TRUE(CreateDirectoryW(outer.c_str(), nullptr) && CreateDirectoryW(inner.c_str(), nullptr));
  // The source stays at its short path, so the list has five lines: the test's folder, `a`, the
  // two long folders and the copy of `a` inside them.
  ASSERT_TRUE(CopyFileW(WriteBytes(Path(L"a"), "x").c_str(), (inner + L"\\a").c_str(), TRUE));

  const Texts lines = List();
  EXPECT_THAT(lines, SizeIs(5));
  EXPECT_THAT(lines, Contains(CZQStringW(L"F ~\\" + name + L"\\" + name + L".\\a 1")));
  DeleteFileW((inner + L"\\a").c_str());
  RemoveDirectoryW(inner.c_str());
}

// Wine takes a long plain path as it is, so only the pattern shows the form that Windows needs.
TEST(FolderScanPatternTest, TakesTheLongFormOnlyWhereAPlainPathIsTooLong) {
  // Its pattern is the longest plain path: MAX_PATH with the terminating zero.
  const std::wstring fits = L"C:\\" + std::wstring(MAX_PATH - 8, L'n') + L"\\";
  // Its pattern has 3 + 253 + 1 + 3 = 260 characters and a terminating zero, one over MAX_PATH;
  // that of `fits` takes exactly 260 with its zero.
  const std::wstring tooLong = L"C:\\" + std::wstring(MAX_PATH - 7, L'n') + L"\\";
  // In the long form, UNC stands in place of the first backslash of a share, hence substr(1).
  const std::wstring share = L"\\\\server\\share\\" + std::wstring(MAX_PATH, L'n') + L"\\";
  const struct {
    std::wstring folder;
    std::wstring pattern;
  } kCases[] = {
      {L"C:\\a\\", L"C:\\a\\*.*"},
      {fits, fits + L"*.*"},
      {tooLong, L"\\\\?\\" + tooLong + L"*.*"},
      {L"\\\\?\\" + tooLong, L"\\\\?\\" + tooLong + L"*.*"},
      {L"\\\\server\\share\\", L"\\\\server\\share\\*.*"},
      {share, L"\\\\?\\UNC" + share.substr(1) + L"*.*"},
  };
  for (const auto& [folder, pattern] : kCases) {
    EXPECT_EQ(SearchPatternOf(folder), pattern) << folder.size();
  }
}

TEST_F(CloudFolders, DoesNotFollowALinkOutOfTheTree) {
  // Wine neither makes nor removes links, but shows those of the system under it.
  const auto shell = [this](const std::wstring& command) {
    // CreateProcessW may write into the command line, so it needs a buffer that can be changed.
    std::wstring line = L"sh -c \"" + command + L"\"";
    STARTUPINFOW startup = {};
    PROCESS_INFORMATION process = {};
    return CreateProcessW(L"Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          Path().c_str(), &startup, &process);
  };
  const auto link = Path(L"tree") / L"link";
  WriteBytes(Path(L"outside") / L"secret", "");
  create_directory(link.parent_path());
  if (!shell(L"ln -s ../outside tree/link")) GTEST_SKIP() << "no way to make a link";
  // CreateProcessW returns before ln has run, so the scan has to wait until the link can be
  // followed.
  ASSERT_TRUE(Await([&] { return exists(link / L"secret"); }));

  const std::string lines = ListThroughPage(*m_page, link.parent_path());
  EXPECT_THAT(lines, testing::EndsWith("\\tree\\link\\ 0\r\n"));
  shell(L"rm tree/link");
  Await([&] { return !exists(link); });
}

TEST_F(CloudFolders, HandsOutTheListInPiecesUntilItIsReleased) {
  PlantFiles(1200);
  const Json::Value id = StartScan();
  const CZQStringW idText = Util::Convert::Utf8ToWS(id.asString());
  ASSERT_TRUE(AwaitTold(kComplete));
  EXPECT_THAT(Told(L"PXCLIENT_OnAsyncSelectFolderBegin"), ElementsAre(Texts{idText}));
  EXPECT_EQ(Told(L"PXCLIENT_OnFolderFilesInfoUpdate").back(), (Texts{idText, L"1201"}));
  EXPECT_THAT(Told(kComplete), ElementsAre(Texts{idText, L"1201", L"0"}));

  // Starting at 1 skips one item and leaves 1200 lines. The count may exceed what is left, even
  // where begin plus count would overflow an int.
  const std::string rest = Invoke(L"GetFolderFilesInfo", {id, 1, INT32_MAX}).value.asString();
  EXPECT_EQ(std::ranges::count(rest, '\n'), 1200);
  // Out of range: a begin just past the last index, 1200, a negative begin, a zero count and a
  // negative count.
  for (const auto& [begin, count] : {std::pair(1201, 1), {-1, 1}, {0, 0}, {5, INT32_MIN}}) {
    EXPECT_ANSWER(Invoke(L"GetFolderFilesInfo", {id, begin, count}), E_FAIL, "");
  }

  EXPECT_HR(Invoke(L"ReleaseFolderFilesData", {id}).hr, S_OK);
  EXPECT_HR(Invoke(L"ReleaseFolderFilesData", {id}).hr, S_FALSE);
  EXPECT_HR(Invoke(L"GetFolderFilesCount", {id}).hr, E_FAIL);
}

TEST_F(CloudFolders, RefusesAWholeDrive) {
  The<Dialogs>().ChooseFiles({L"C:\\"});
  EXPECT_ANSWER(Invoke(L"AsyncSelectFolder", {"", 0, ""}), S_FALSE, "");
  EXPECT_THAT(Told(kComplete), ElementsAre(ElementsAre(_, L"0", L"42260001")));
}

TEST_F(CloudFolders, ADroppedScanReachesNoLaterOneAndNoLaterPage) {
  PlantFiles(600);
  EXPECT_HR(Invoke(L"CancelAsyncSelectFolder", {std::stoi(StartScan().asString())}).hr, S_OK);
  const Json::Value closed = StartScan();
  CloseWindow();

  m_page = &OpenCloudPage();
  EXPECT_NE(StartScan(), closed);
  ASSERT_TRUE(AwaitTold(kComplete));
  // Lets late messages of the two dropped scans arrive, so that the single complete message proves
  // them silent.
  The<Loop>().RunUntilIdle();
  EXPECT_THAT(Told(kComplete), ElementsAre(ElementsAre(_, L"601", L"0")));
}

TEST_F(CloudFolders, ThePageMayCloseItsWindowWhenItHearsOfTheScan) {
  for (const LPCWSTR function :
       {L"PXCLIENT_OnAsyncSelectFolderBegin", L"PXCLIENT_OnFolderFilesInfoUpdate"}) {
    m_page = &OpenCloudPage();
    m_page->script = [function](const ScriptCall& call) {
      // The window goes while the scan is still inside its call to the page.
      if (call.function == function) CloseWindow();
      return Json::Value();
    };
    StartScan();
    EXPECT_TRUE(Await([] { return !CloudPage(); }));
    EXPECT_THAT(Told(kComplete), IsEmpty());
  }
}

}  // namespace
