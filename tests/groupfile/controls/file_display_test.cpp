/*
 * Checks how a file size is written and which icon path a name or folder leads to. Each test walks
 * a table of inputs and expected texts, on top of the host SDK fixture that supplies paths and
 * text resources.
 */
#include "groupfile/controls/file_display.h"

#include "tests/support/hostsdk_test.h"

namespace {

using FileDisplayTest = HostSdkTest;

// One byte below a megabyte is 1023.999 KB and must read 1023KB, so kilobytes are cut to whole
// numbers. kMiB + kMiB / 20 is about 1.0499992 MB after the integer division and must read 1.05MB,
// so megabytes are rounded instead.
TEST_F(FileDisplayTest, ASizeIsShownInItsLargestUnitWithoutTrailingZeros) {
  const struct {
    uint64_t size;
    LPCWSTR plain;
    LPCWSTR grouped;
  } cases[] = {
      {0, L"0KB", L"0KB"},
      {1023, L"1023B", L"1,023B"},
      {kKiB, L"1KB", L"1KB"},
      {100 * kKiB, L"100KB", L"100KB"},
      {kMiB - 1, L"1023KB", L"1,023KB"},
      {kMiB, L"1MB", L"1MB"},
      {kMiB + kMiB / 2, L"1.5MB", L"1.5MB"},
      {kMiB + kMiB / 20, L"1.05MB", L"1.05MB"},
      {1000 * kMiB, L"1000MB", L"1,000MB"},
      {kGiB, L"1GB", L"1GB"},
      {5000 * kGiB + kGiB / 4, L"5000.25GB", L"5,000.25GB"},
  };
  for (const auto& [size, plain, grouped] : cases) {
    EXPECT_EQ(FormatFileSize(size), plain);
    EXPECT_EQ(FormatFileSize(size, true), grouped);
  }
}

TEST_F(FileDisplayTest, TheIconFollowsTheWholeSuffixUnlessItIsAFolder) {
  std::filesystem::create_directory(Path(L"folder.pdf"));
  // The semicolons delimit whole entries. "txt" is listed here as code, yet a .txt name must still
  // give text.png, so the text icon wins over this list.
  The<Resources>().SetText(L"IDS_CODEFILE_SUFFIX", L";;cpp;txt;");
  const std::pair<CZQStringW, CZQStringW> cases[] = {
      {L"Report.PDF", L"pdf.png"},     {L"a.pd", L"default.png"},
      {L"pdf", L"default.png"},        {L"a.pdf.zip", L"zip.png"},
      {L"main.cpp", L"code.png"},      {L"in two lists.txt", L"text.png"},
      {L"layers.psd", L"pic_psd.png"}, {Path(L"folder.pdf").native(), L"floder.png"},
  };
  for (const auto& [name, icon] : cases) {
    EXPECT_EQ(GetFileIconPath(name), L"sysres:FileIcon\\" + icon);
  }
  // The flag alone makes it a folder here; in the table above, the directory on disk does.
  EXPECT_EQ(GetFileIconPath(L"a.pdf", true), L"sysres:FileIcon\\floder.png");
}

}  // namespace
