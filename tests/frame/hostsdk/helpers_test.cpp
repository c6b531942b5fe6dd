// Names, paths, JSON, reports and the other small helpers.
#include "devhost/libs/bags.h"
#include "devhost/libs/log.h"
#include "devhost/services/account.h"
#include "devhost/services/chats.h"
#include "devhost/services/dialogs.h"
#include "devhost/services/reports.h"
#include "frame/hostsdk/groupshare/group_share_helpers.h"
#include "frame/hostsdk/groupshare/remote_path.h"
#include "frame/hostsdk/groupshare/save_location.h"
#include "frame/hostsdk/groupshare/transfer_errors.h"
#include "frame/hostsdk/json.h"
#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/reports.h"
#include "frame/hostsdk/target_claim.h"
#include "tests/support/hostsdk_test.h"
#include "tests/support/path_spellings.h"

namespace {

using HelpersTest = HostSdkTest;
using Cases = std::initializer_list<std::pair<CZQStringW, CZQStringW>>;

TEST_F(HelpersTest, AnOutsideNameBecomesOneSafeComponent) {
  for (const auto& [name, safe] : Cases{
           {L"Résumé 2 (final).tar.gz", L"Résumé 2 (final).tar.gz"},
           {L"报告 😀.doc", L"报告 😀.doc"},
           {L".profile", L".profile"},
           {L"console.txt", L"console.txt"},
           {L"..\\..\\x.exe", L"x.exe"},
           {L"/etc/passwd", L"passwd"},
           {L"C:evil", L"C_evil"},
           {L"a.txt:stream", L"a.txt_stream"},
           {std::wstring(L"a\0\n<>\"|?*b", 10), L"a________b"},
           {L"", L"tempFile"},
           {L"..", L"tempFile"},
           {L"dir\\", L"tempFile"},
           {L"report.pdf.", L"report.pdf"},
           {L"a.exe . .", L"a.exe"},
           {L". .", L"tempFile"},
           {L"nul.", L"tempFile"},
           {L"\u202Efdp.exe", L"_fdp.exe"},
           {L"a\u200Bb\u00AD\uFEFF", L"a_b__"},
           {L"x\U000E0041y\U0001F600", L"x_y\U0001F600"},
           {L"a\u3164.exe", L"a_.exe"},
           {L"\u115F\uFFA0.exe", L"__.exe"},
           {L"a\u2028b\u2029c", L"a_b_c"},
           {L"e\u034F\uFE0F\U000E0100.txt", L"e___.txt"},
           {L"a\u0085b\u007F", L"a_b_"},
           {L"\u182E\u180B\u1823", L"\u182E_\u1823"},
           {L"NUL", L"tempFile"},
           {L"com1 .tar.gz", L"tempFile"},
           {std::wstring(256, L'a'), L"tempFile"},
       }) {
    EXPECT_EQ(MakeSafeFileName(name), safe);
  }
}

// Unicode's Default_Ignorable_Code_Point, range by range; nothing shows of these, assigned or not.
TEST_F(HelpersTest, NoDefaultIgnorableCodePointStaysInAName) {
  const std::pair<char32_t, char32_t> ranges[] = {
      {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},
      {0x17B4, 0x17B5},   {0x180B, 0x180D},   {0x180E, 0x180E},   {0x180F, 0x180F},
      {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2065, 0x2065},
      {0x2066, 0x206F},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
      {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8},   {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
      {0xE0000, 0xE0000}, {0xE0001, 0xE0001}, {0xE0002, 0xE001F}, {0xE0020, 0xE007F},
      {0xE0080, 0xE00FF}, {0xE0100, 0xE01EF}, {0xE01F0, 0xE0FFF},
  };
  const auto utf16 = [](char32_t c) {
    if (c < 0x10000) return std::wstring(1, static_cast<wchar_t>(c));
    c -= 0x10000;
    return std::wstring{static_cast<wchar_t>(0xD800 + (c >> 10)),
                        static_cast<wchar_t>(0xDC00 + (c & 0x3FF))};
  };
  for (const auto& [first, last] : ranges) {
    for (const char32_t c : {first, last}) {
      EXPECT_EQ(MakeSafeFileName(L"a" + utf16(c) + L"b.txt"), CZQStringW(L"a_b.txt"))
          << std::hex << static_cast<uint32_t>(c);
    }
  }
}

TEST_F(HelpersTest, TheLeadingMarkerDecidesARemotePathsBus) {
  for (const auto& [path, fileId] : Cases{
           {L"/102/abc", L"/abc"},
           {L"/104/102ab", L"/102ab"},
           {L"/2/104", L"/104"},
           {L"x/104/102ab", L"ab"},
           {L"plain", L"plain"},
       }) {
    EXPECT_EQ(GetFileIdFromRemotePath(path), fileId);
  }
  EXPECT_EQ(ParseRemotePath(L"/104//102ab").value().busId, 104u);
  EXPECT_EQ(ParseRemotePath(L"/104//102ab").value().fileId, L"//102ab");
  for (const LPCWSTR bad : {L"", L"/", L"/102", L"/102/", L"//a", L"/1x/a", L"/99999999999/a"}) {
    EXPECT_FALSE(ParseRemotePath(bad)) << bad;
  }
}

TEST_F(HelpersTest, AStoredPathNamesTheSameFileWithOrWithoutItsToken) {
  for (const LPCWSTR path : {L"C:\\a\\b.txt", L"\\\\server\\share\\b.txt", L""}) {
    EXPECT_EQ(FS::ConvertToPureFile(MakeOSRootPath(MakeOSRootPath(path))), path);
    EXPECT_TRUE(IsSamePath(CZQStringW(L"OSRoot:") + path, CZQStringW(path).MakeLower()));
  }
}

// The short name that the file system gives a file of that name, which is not there now.
std::wstring ShortNameOf(const std::filesystem::path& path) {
  WriteBytes(path, "");
  wchar_t name[MAX_PATH] = {};
  GetShortPathNameW(path.c_str(), name, MAX_PATH);
  std::filesystem::remove(path);
  return name;
}

TEST_F(HelpersTest, AClaimHoldsAgainstEveryOtherSpellingOfItsPath) {
  const std::filesystem::path folder = Path("a folder with a long name");
  create_directories(folder);
  WriteBytes(folder / "an existing file.txt", "mine");
  wchar_t shortFolder[MAX_PATH] = {};
  ASSERT_GT(GetShortPathNameW(folder.c_str(), shortFolder, MAX_PATH), 0u);
  ASSERT_NE(std::wstring_view(shortFolder), folder.native());
  wchar_t shortFile[MAX_PATH] = {};
  ASSERT_GT(GetShortPathNameW((folder / "an existing file.txt").c_str(), shortFile, MAX_PATH), 0u);

  for (const std::wstring name : {L"new.bin", L"an existing file.txt"}) {
    const std::wstring path = (folder / name).native();
    const TargetClaim claim = TargetClaim::Take(path.c_str());
    ASSERT_TRUE(claim);
    std::vector<std::wstring> others = OtherSpellingsOf(folder, name);
    if (name != L"new.bin") others.emplace_back(shortFile);
    for (const std::wstring& other : others) {
      EXPECT_NE(other, path);
      EXPECT_FALSE(TargetClaim::Take(other.c_str())) << Util::Convert::Utf8FromWS(other.c_str());
      EXPECT_TRUE(IsSamePath(other.c_str(), path.c_str()));
    }
  }
  EXPECT_TRUE(TargetClaim::Take((folder / "new.bin").c_str()));
}

// Two downloads write under two names that are one file once either is there.
TEST_F(HelpersTest, AFinishedFileTakesNoPlaceThatHasBecomeAnothersSinceItsClaim) {
  const std::filesystem::path folder = Path("to");
  create_directories(folder);
  const std::filesystem::path longName = folder / "a long target name.bin";
  const std::wstring shortName = ShortNameOf(longName);
  ASSERT_NE(shortName, longName.native());
  const auto working = [&](const char* name, std::string_view bytes) {
    return MakeOSRootPath(WriteBytes(folder / name, bytes).c_str());
  };

  for (const bool firstStillClaims : {true, false}) {
    std::filesystem::remove(longName);
    std::optional<TargetClaim> first = TargetClaim::Take(longName.c_str());
    const TargetClaim second = TargetClaim::Take(shortName.c_str());
    ASSERT_TRUE(*first && second);
    EXPECT_TRUE(RenameFileUnderOSRoot(working("1.tmp", "first"), longName.c_str()));
    if (!firstStillClaims) first.reset();
    EXPECT_FALSE(RenameFileUnderOSRoot(working("2.tmp", "second"), shortName.c_str()));
    EXPECT_EQ(ReadBytes(longName), "first") << firstStillClaims;
    EXPECT_EQ(ReadBytes(folder / "2.tmp"), "second");
  }

  // A file that was there when the claim was taken, the user's, is replaced.
  const TargetClaim again = TargetClaim::Take(shortName.c_str());
  ASSERT_TRUE(again);
  EXPECT_TRUE(RenameFileUnderOSRoot(working("3.tmp", "third"), shortName.c_str()));
  EXPECT_EQ(ReadBytes(longName), "third");
}

// Through the short names of its folders, a path is much shorter than the file's real one.
TEST_F(HelpersTest, APathIsMeasuredByTheNamesOfWhatItReaches) {
  std::filesystem::path folder = Path();
  while (folder.native().size() < 215) {
    folder /= std::wstring(40, L'l');
    create_directory(folder);
  }
  wchar_t spelled[MAX_PATH] = {};
  ASSERT_GT(GetShortPathNameW(folder.c_str(), spelled, MAX_PATH), 0u);
  ASSERT_LT(std::wstring_view(spelled).size() + 60, folder.native().size());
  const std::wstring name = L"\\" + std::wstring(MAX_PATH - 1 - folder.native().size(), L'n');
  const struct {
    std::wstring path;
    bool fits;
  } cases[] = {
      {folder.native() + name.substr(0, name.size() - 1), true},
      {folder.native() + name, false},
      {spelled + name, false},
      {L"\\\\?\\" + std::wstring(spelled) + name, false},
      {spelled + name.substr(0, name.size() - 1), true},
  };
  for (const auto& [path, fits] : cases) {
    EXPECT_EQ(FitsPathLimit(path.c_str()), fits) << path.size();
    EXPECT_EQ(static_cast<bool>(TargetClaim::Take(path.c_str())), fits) << path.size();
  }
}

TEST_F(HelpersTest, JsonIsReadLenientlyAndNeverThrows) {
  EXPECT_FALSE(ParseJson(std::string(100'000, '[') + std::string(100'000, ']')));
  EXPECT_FALSE(ParseJson("{\"a\":"));

  const Json::Value object = ParseJson(CZQStringW(LR"({"n":"42","raw":42,"big":"8589934592",
                                                       "name":"文"})"))
                                 .value();
  EXPECT_EQ(GetJsonIntMember(object, "n"), 42);
  EXPECT_EQ(GetJsonIntMember(object, "raw"), std::nullopt);
  EXPECT_EQ(GetJsonIntMember(object, "big"), 0);
  EXPECT_EQ(GetJsonInt64Member(object, "big"), 8589934592);
  EXPECT_EQ(GetJsonStringMember(object, "name"), L"文");
  EXPECT_EQ(GetJsonStringMember(ParseJson("[1]").value(), "name"), std::nullopt);
  EXPECT_EQ(JsonAsInt64(JsonMember(object, "name")), 0);
}

TEST_F(HelpersTest, AFormatThatDoesNotFitItsArgumentsIsNotUsed) {
  const CZQStringW name = L"a";
  EXPECT_EQ(CZQStringW::FormatLoaded(L"%s: %d%%", name, 5), L"a: 5%");
  for (const LPCWSTR format : {L"%d %s", L"%s", L"%s %I64d", L"%s %d %s", L"%s %n"}) {
    EXPECT_EQ(CZQStringW::FormatLoaded(format, name, 5), format);
  }
}

TEST_F(HelpersTest, WithoutAHostEverythingFailsQuietly) {
  SetPluginHost(nullptr);
  EXPECT_EQ(MakeResPath(), L"res:");
  EXPECT_HR(ReportGroupDataItem(1, 2, 3), E_FAIL);
  EXPECT_FALSE(IsMsgRevokeMenuItemEnabled());
  Report(L"0x1");
  ReportToDataReportService(1, L"", {});

  EXPECT_THAT(The<Reports>().all, IsEmpty());
  EXPECT_EQ(The<Log>().Text(), L"3 WBDataReport: WBDataReport Service NOT Start!\n");
}

TEST_F(HelpersTest, ANullBagReadsAsEmptyWithoutAskingTheHost) {
  const Bag none;
  EXPECT_FALSE(none.Has("dwTaskId"));
  EXPECT_EQ(none.GetDWord("dwTaskId", 7), 7u);
  EXPECT_EQ(none.GetString("strName", L"none"), L"none");
  EXPECT_FALSE(none.GetBag("pInfoData"));
  EXPECT_EQ(none.GetArray("arr").Count(), 0u);
  EXPECT_EQ(devhost::TakeNullBagCalls(), 0u);
}

TEST_F(HelpersTest, AnErrorCodeReachesTheUserAsItsText) {
  for (const int32_t code : {22012, -10002, 12345}) FireTaskEventErrorByCode(kGroupUin, code);
  EXPECT_THAT(The<Chats>().errors,
              ElementsAre(Text(L"NewShare_Error044"), Text(L"NewShare_Security_Error_Vrx"), L""));
}

TEST_F(HelpersTest, AFileActionIsReportedWithItsSizeClass) {
  for (const auto& [size, sizeClass] :
       {std::pair(kMiB, 0u), {kMiB + 1, 1}, {100 * kMiB, 2}, {100 * kMiB + 1, 3}}) {
    ReportGroupFileAction(0x8009137, kGroupCode, size, L"a.b.pdf");
    EXPECT_THAT(The<Reports>().all.back().values, ElementsAre(kGroupCode, sizeClass, 0));
  }
  EXPECT_EQ(The<Reports>().all.back().texts.front(), L"pdf");
}

TEST_F(HelpersTest, TheServerSwitchesRevokingOnAndOff) {
  EXPECT_TRUE(IsMsgRevokeMenuItemEnabled());
  The<Account>().serverConfig[3000] =
      MakeSwitches({{L"A", L"1"}, {L"EnableMsgRevokeMenuItem", L"0"}});
  EXPECT_FALSE(IsMsgRevokeMenuItemEnabled());
}

TEST_F(HelpersTest, HexTextOfOddLengthHasNoBytes) {
  EXPECT_EQ(HexStringToBytes(L"0aFF00"), std::string("\x0a\xff\0", 3));
  EXPECT_EQ(HexStringToBytes(L"0aF"), "");
}

TEST_F(HelpersTest, ASavePathGetsASuffixAndIsCutToLength) {
  EXPECT_EQ(ChooseSaveLocation(L"a.docx", nullptr), std::nullopt);
  const std::wstring longPath = L"C:\\" + std::wstring(252, L'x');
  const std::wstring deepFolder = L"C:\\" + std::wstring(240, L'f') + L"\\";
  for (const auto& [typed, saved] : Cases{
           {L"C:\\v1.0\\b", L"C:\\v1.0\\b.docx"},
           {L"C:\\b.txt", L"C:\\b.txt"},
           {longPath + L".txt", longPath.substr(0, 250) + L".txt"},
           {deepFolder + std::wstring(10, L'n'), deepFolder + std::wstring(6, L'n') + L".docx"},
           // The cut would fall between the halves of the emoji.
           {longPath.substr(0, 249) + L"😀tail.txt", longPath.substr(0, 249) + L".txt"},
       }) {
    The<Dialogs>().ChooseFiles({typed.View()});
    EXPECT_EQ(ChooseSaveLocation(L"a.docx", nullptr), saved);
  }
  EXPECT_THAT(The<Dialogs>().boxes, IsEmpty());

  // The file would land in the parent folder, under a name made from the folder's.
  The<Dialogs>().ChooseFiles({L"C:\\" + std::wstring(250, L'f') + L"\\b"});
  EXPECT_EQ(ChooseSaveLocation(L"a.docx", nullptr), std::nullopt);
  EXPECT_EQ(The<Dialogs>().boxes.at(0).text, Text(L"NewShare_Error042"));
  // The suffix that comes back after the cut would make a path that no program can open.
  The<Dialogs>().ChooseFiles({longPath});
  EXPECT_EQ(ChooseSaveLocation(L"a." + std::wstring(70, L's'), nullptr), std::nullopt);
  ASSERT_EQ(The<Dialogs>().boxes.size(), 2u);
  EXPECT_EQ(The<Dialogs>().boxes.back().text, Text(L"NewShare_Error042"));

  const CZQStringW suffix = std::wstring(200, L's');
  ChooseSaveLocation(L"a." + suffix, nullptr);
  EXPECT_EQ(The<Dialogs>().fileQuestions.back().filter,
            suffix + L" File|*." + suffix + L"|All Files|*.*||");
}

}  // namespace
