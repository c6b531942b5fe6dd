// Hashing and uploading a file for another component of the host.
#include "host/net_storage.h"

#include "devhost/services/transfer/file_store.h"
#include "host/plugin_classes.h"
#include "tests/support/host_test.h"

namespace {

// Has a file hashed and uploaded through the extension that the plug-in offers to other
// components, and watches the events that report each end. A scan leaves an entry under the file's
// path, and an upload needs that entry, so the scan has to come first. The listener gathers the
// ends of scans and uploads in one list in order of arrival. Both run on the loop, so a test must
// keep it running until the end it expects is there.
constexpr GUID kApp = ATL::Guid("11111111-2222-3333-4444-555555555555");
constexpr char kContent[] = "a file for the store";

struct Ends : Listener<INetStorageEvent> {
  struct End {
    int64_t id;
    CZQStringW path;
    Bag data;
  };

  STDMETHODIMP OnScanProgress(int64_t, LPCWSTR, IZQData*) override { return S_OK; }
  STDMETHODIMP OnUploadProgress(int64_t, LPCWSTR, IZQData*) override { return S_OK; }
  STDMETHODIMP OnScanEnd(int64_t id, LPCWSTR path, IZQData* data) override {
    all.push_back({id, FromBstr(path), data});
    // Runs inside the plug-in's notification, after the end has been noted, so a test can call
    // back into the storage at the most awkward moment.
    if (onScanEnd) onScanEnd();
    return S_OK;
  }
  STDMETHODIMP OnUploadEnd(int64_t id, LPCWSTR path, IZQData* data) override {
    all.push_back({id, FromBstr(path), data});
    return S_OK;
  }

  std::vector<End> all;
  std::function<void()> onScanEnd;
};

class NetStorageTest : public PluginTest {
 protected:
  static CComPtr<INetStorageExt> Storage() {
    return The<Core>().Extensions<INetStorageExt>().front();
  }

  // Written when the fixture is constructed, so the file exists before a test body starts. The
  // upload's end must give the path back with its prefix.
  const CZQStringW m_path = L"OSRoot:\\" + WriteBytes(Path(L"a.txt"), kContent).native();
};

TEST_F(NetStorageTest, AFileIsScannedAndUploadedUnderTheCallersOwnNames) {
  Ends& ends = The<Core>().AddListener<Ends>();
  const Bag result = Bag::Create();
  ASSERT_EQ(Storage()->ScanFile(m_path, Bag::Create().Set("guidAppId", kApp), result), S_OK);
  ASSERT_TRUE(The<Loop>().RunUntil([&] { return ends.all.size() == 1; }));
  const std::string sha1 = Hash(Hash::Sha1).Add(kContent).Finish();
  EXPECT_EQ(ends.all[0].id, result.GetInt64("n64TaskId"));
  // Finish gives the 20 raw bytes of the SHA-1, while the event carries them as 40 hexadecimal
  // digits.
  EXPECT_EQ(ends.all[0].data.GetString("strSha"), Util::Encode::Encode16(sha1));

  const std::string key = The<FileStore>().AllowUpload(sha1, strlen(kContent), sha1);
  const Bag server = Bag::Create()
                         .Set("strServer", kFileServerName)
                         .Set("strServerKey", Util::Encode::Encode16(key))
                         .Set("strFileIndex", L"index 7");
  ASSERT_EQ(Storage()->UploadFile(m_path, server, result), S_OK);
  ASSERT_TRUE(The<Loop>().RunUntil([&] { return ends.all.size() == 2; }));
  EXPECT_EQ(ReadBytes(The<FileStore>().PathOf(sha1)), kContent);
  EXPECT_EQ(ends.all[1].id, result.GetInt64("n64TaskId"));
  EXPECT_EQ(ends.all[1].path, m_path);
  // The upload's own bag names no application: this id was remembered from the scan.
  EXPECT_EQ(ends.all[1].data.GetGuid("guidAppId"), kApp);
  EXPECT_EQ(ends.all[1].data.GetString("strFileIndex"), L"index 7");
  EXPECT_HR(Storage()->UploadFile(m_path, server, result), E_FAIL) << "the file is forgotten";
}

TEST_F(NetStorageTest, ARefusedScanFailsAndLeavesNoEntry) {
  The<Faults>().Fail("hash.start");
  EXPECT_HR(Storage()->ScanFile(m_path, nullptr, nullptr), E_FAIL);
  EXPECT_HR(Storage()->StopScanFile(m_path, nullptr, nullptr), E_FAIL);
  // Unlike stopping a scan, stopping an upload succeeds although there is nothing to stop.
  EXPECT_HR(Storage()->StopUploadFile(m_path, nullptr, nullptr), S_OK);
}

TEST_F(NetStorageTest, AStoppedScanIsSilentAndAListenerMayStopItsFile) {
  Ends& ends = The<Core>().AddListener<Ends>();
  Storage()->ScanFile(m_path, nullptr, nullptr);
  EXPECT_HR(Storage()->StopScanFile(m_path, nullptr, nullptr), S_OK);
  // Gives a late end the time to arrive before the list is checked.
  The<Loop>().Advance(1000);
  EXPECT_THAT(ends.all, IsEmpty());

  ends.onScanEnd = [this] {
    // Stops until there is nothing left to stop, which takes the entry away while the plug-in is
    // still reporting on it. The upload below then fails for lack of that entry.
    while (Storage()->StopScanFile(m_path, nullptr, nullptr) == S_OK) {
    }
  };
  Storage()->ScanFile(m_path, nullptr, nullptr);
  ASSERT_TRUE(The<Loop>().RunUntil([&] { return !ends.all.empty(); }));
  EXPECT_HR(Storage()->UploadFile(m_path, nullptr, nullptr), E_FAIL);
}

}  // namespace
