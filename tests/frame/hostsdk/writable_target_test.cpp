// Whether a download may write where it is sent, however the path is written.
#include "frame/hostsdk/writable_target.h"
#include "frame/hostsdk/paths.h"
#include "tests/support/hostsdk_test.h"
#include "tests/support/path_spellings.h"

namespace {

using WritableTargetTest = HostSdkTest;
using Kind = TargetFault::Kind;

TEST_F(WritableTargetTest, EverySpellingOfATargetIsCheckedAsTheClaimsReadIt) {
  const std::filesystem::path folder = Path("a folder with a long name");
  create_directories(folder / "sub");
  WriteBytes(folder / "a file", "mine");
  const struct {
    std::wstring name;
    Kind fault;
    std::filesystem::path where;
  } cases[] = {
      {L"new.bin", Kind::None, {}},
      {L"a file", Kind::None, {}},
      {L"sub", Kind::FolderWhereFileIsNamed, folder / "sub"},
      {L"none\\new.bin", Kind::NoFolder, folder / "none"},
      {L"a file\\new.bin", Kind::FileWhereFolderIsNamed, folder / "a file"},
  };
  for (const auto& [name, fault, where] : cases) {
    std::vector<std::wstring> spellings = OtherSpellingsOf(folder, name);
    spellings.push_back((folder / name).native());
    spellings.push_back(L"\\\\?\\" + (folder / name).native());
    for (const std::wstring& spelling : spellings) {
      SCOPED_TRACE(Util::Convert::Utf8FromWS(spelling.c_str()));
      const TargetFault found = FindTargetFault(spelling.c_str());
      EXPECT_EQ(found.kind, fault);
      EXPECT_EQ(found.where, where.c_str());
    }
  }
  EXPECT_THAT(FilesUnder(folder), ElementsAre(L"a file"));
}

// A literal path hands the name to the file system as it stands; read as a plain path, it names
// another file, or a device.
TEST_F(WritableTargetTest, ANameThatOnlyALiteralPathReachesIsRefusedInWords) {
  const std::filesystem::path folder = Path("to");
  create_directories(folder);
  for (const LPCWSTR prefix : {L"\\\\?\\", L"\\??\\"}) {
    for (const LPCWSTR name : {L"name.", L"name ", L"name. .", L"dots.\\name", L"nul", L"."}) {
      const std::wstring path = prefix + (folder / name).native();
      SCOPED_TRACE(Util::Convert::Utf8FromWS(path.c_str()));
      const TargetFault found = FindTargetFault(path.c_str());
      EXPECT_EQ(found.kind, Kind::UnreachableName);
      EXPECT_HR(found.Code(), HRESULT_FROM_WIN32(ERROR_INVALID_NAME));
      EXPECT_EQ(found.Text(), Text(L"Tip_NameOutOfReach").Replace(L"$s1$", found.where));
      EXPECT_EQ(found.where, (folder / name).c_str());
    }
  }
  // Windows reads these as it saves them: under the name without its dots and spaces.
  for (const LPCWSTR name : {L"name.", L"name "}) {
    EXPECT_FALSE(FindTargetFault((folder / name).c_str())) << Util::Convert::Utf8FromWS(name);
  }
  EXPECT_THAT(FilesUnder(folder), IsEmpty());
}

}  // namespace
