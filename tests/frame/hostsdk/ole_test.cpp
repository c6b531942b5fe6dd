#include <shlwapi.h>

#include "devhost/services/dialogs.h"
#include "frame/hostsdk/ole/data_source.h"
#include "frame/hostsdk/ole/drop_source.h"
#include "frame/hostsdk/ole/file_drop.h"
#include "tests/support/hostsdk_test.h"

namespace {

using OleTest = HostSdkTest;

struct ReleaseOwner : CComObjectRoot, IUnknown {
  COM_MAP(IUnknown);
};

FORMATETC FormatOf(CLIPFORMAT format, DWORD tymed) {
  FORMATETC description = GlobalFormat(format);
  description.tymed = tymed;
  return description;
}

TEST_F(OleTest, HandsOutTheNewestListOfFilesAndNothingElse) {
  const auto data = Make<CIEDataObject>();
  EXPECT_FALSE(SetGlobalData(data, CF_HDROP, BuildHDropFromPathArray({})));
  EXPECT_TRUE(SetGlobalData(data, CF_HDROP, BuildHDropFromPathArray({L"C:\\old.txt"})));
  EXPECT_TRUE(SetGlobalData(data, CF_HDROP, BuildHDropFromPathArray({L"C:\\文件", L"D:\\b"})));
  EXPECT_THAT(DroppedFiles(data), ElementsAre(L"C:\\文件", L"D:\\b"));

  Medium medium;
  FORMATETC text = GlobalFormat(CF_TEXT);
  FORMATETC asStream = FormatOf(CF_HDROP, TYMED_ISTREAM);
  EXPECT_HR(data->GetData(&text, medium.Put()), DV_E_FORMATETC);
  EXPECT_HR(data->GetData(&asStream, medium.Put()), DV_E_TYMED);
  EXPECT_HR(data->SetData(&text, medium.Put(), FALSE), DV_E_TYMED);
  EXPECT_HR(data->QueryGetData(&text), DV_E_FORMATETC);
}

TEST_F(OleTest, ACopySharesNothingWithTheMediumItCameFrom) {
  const auto data = Make<CZQOleDataSource>();
  const UniqueGlobal block = BuildHDropFromPathArray({L"C:\\a"});
  const auto owner = Make<ReleaseOwner>();
  FORMATETC drop = GlobalFormat(CF_HDROP);
  STGMEDIUM lent = {.tymed = TYMED_HGLOBAL, .hGlobal = block.get(), .pUnkForRelease = owner};
  ASSERT_EQ(data->SetData(&drop, &lent, FALSE), S_OK);
  Medium copy;
  ASSERT_EQ(data->GetData(&drop, copy.Put()), S_OK);
  EXPECT_NE(copy.Get().hGlobal, block.get());
  EXPECT_EQ(copy.Get().pUnkForRelease, nullptr);

  std::wstring path = WriteBytes(Path(L"kept.txt"), "mine").native();
  FORMATETC file = FormatOf(CF_TEXT, TYMED_FILE);
  lent = {.tymed = TYMED_FILE, .lpszFileName = path.data(), .pUnkForRelease = nullptr};
  ASSERT_EQ(data->SetData(&file, &lent, FALSE), S_OK);
  ASSERT_EQ(data->GetData(&file, copy.Put()), S_OK);
  EXPECT_EQ(copy.Get().lpszFileName, path);
  copy = {};
  EXPECT_EQ(ReadBytes(path), "mine");
}

TEST_F(OleTest, GetDataHereWritesIntoTheCallersMedium) {
  const auto data = Make<CZQOleDataSource>();
  FORMATETC format = FormatOf(CF_TEXT, TYMED_ISTREAM);
  const auto* bytes = reinterpret_cast<const BYTE*>("abc");
  STGMEDIUM given = {TYMED_ISTREAM, {.pstm = SHCreateMemStream(bytes, 3)}, nullptr};
  data->SetData(&format, &given, TRUE);

  const auto target = CComPtr<IStream>::Adopt(SHCreateMemStream(nullptr, 0));
  STGMEDIUM here = {TYMED_ISTREAM, {.pstm = target}, nullptr};
  ASSERT_EQ(data->GetDataHere(&format, &here), S_OK);
  char read[4] = {};
  IStream_Reset(target);
  IStream_Read(target, read, 3);
  EXPECT_STREQ(read, "abc");

  SetGlobalData(data, CF_TEXT, BuildHDropFromPathArray({L"C:\\a"}));
  const UniqueGlobal tiny(GlobalAlloc(GHND, 8));
  here = {TYMED_HGLOBAL, {.hGlobal = tiny.get()}, nullptr};
  EXPECT_HR(data->GetDataHere(&format, &here), STG_E_MEDIUMFULL);
}

TEST_F(OleTest, EnumeratesFormatsWithTheirOwnDevices) {
  auto data = Make<CZQOleDataSource>();
  DVTARGETDEVICE device = {sizeof device, 7, 0, 0, 0, {}};
  for (const CLIPFORMAT id : {CF_HDROP, CF_TEXT}) {
    FORMATETC format = {id, &device, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {TYMED_HGLOBAL, {.hGlobal = GlobalAlloc(GHND, 1)}, nullptr};
    data->SetData(&format, &medium, TRUE);
  }
  CComPtr<IEnumFORMATETC> formats;
  EXPECT_HR(data->EnumFormatEtc(DATADIR_SET, formats.Put()), E_NOTIMPL);
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, formats.Put()), S_OK);
  data.Reset();
  device = {};

  FORMATETC out[3] = {};
  ULONG fetched = 0;
  EXPECT_HR(formats->Next(3, out, nullptr), S_FALSE);
  EXPECT_HR(formats->Skip(3), S_FALSE);
  EXPECT_HR(formats->Skip(1), S_OK);
  EXPECT_HR(formats->Next(3, out, &fetched), S_FALSE);
  const UniqueCoTaskMem<DVTARGETDEVICE> copy(out[0].ptd);
  ASSERT_EQ(fetched, 1u);
  EXPECT_EQ(out[0].cfFormat, CF_TEXT);
  EXPECT_EQ(copy->tdDriverNameOffset, 7);
}

TEST_F(OleTest, EscapeCancelsADragEvenWhileTheButtonIsHeld) {
  const auto source = Make<CIEDropSource>();
  EXPECT_HR(source->QueryContinueDrag(TRUE, MK_LBUTTON), DRAGDROP_S_CANCEL);
  EXPECT_HR(source->QueryContinueDrag(FALSE, MK_LBUTTON), S_OK);
  EXPECT_HR(source->QueryContinueDrag(FALSE, MK_RBUTTON), DRAGDROP_S_DROP);
}

}  // namespace
