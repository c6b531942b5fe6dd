/*
 * Hashes, uploads and downloads files through the page's script calls and checks the events that
 * the page is told of. An upload takes the id of a finished hash as its last argument, so the
 * tests hash first. The page's script decides whether an event counts as taken; one that was not
 * taken is offered again after two seconds.
 */
#include "devhost/libs/log.h"
#include "devhost/services/cloud_sdk/sdk_uploads.h"
#include "tests/clouddrive/cloud_page_test.h"

namespace {

constexpr wchar_t kEvent[] = L"PXCLIENT_OnEvent";

class CloudUploads : public CloudPageTest {
 protected:
  size_t CountEvents(int type) const {
    return std::ranges::count(m_page->calls, Json::Value(type), [](const ScriptCall& call) {
      return TransferEventOf(call)["EventType"];
    });
  }

  Json::Value Hash(const std::filesystem::path& file) {
    // Counted before the start, so that the finish event of an earlier hash cannot end the wait.
    const size_t before = CountEvents(kHashFinished);
    const Json::Value id = Invoke(L"FileSign", {ScriptPath(file)}).value;
    EXPECT_TRUE(Await([&] { return CountEvents(kHashFinished) > before; }));
    return id;
  }

  InvokeResult Upload(const Json::Value& signId) {
    return Invoke(L"UploadFileV3", {"cloud.example", 443, "f00dfeed", "file id", 7, 1, signId});
  }
};

TEST_F(CloudUploads, AFileComesBackAsItWasUploaded) {
  const auto file = WriteNoise(Path(L"论文.pdf"), 600 * kKiB);
  DownloadThroughPage(*m_page, UploadThroughPage(*m_page, file), 600 * kKiB, Path(L"copy"));
  EXPECT_TRUE(HaveSameBytes(file, Path(L"copy")));
}

TEST_F(CloudUploads, PassesThePagesTicketOnWithoutLoggingIt) {
  The<Log>().AddSecret(L"f00dfeed");
  EXPECT_ANSWER(Upload(Hash(WriteBytes(Path(L"a"), "abc"))), S_OK, 1);
  EXPECT_THAT(The<SdkUploads>().destinations,
              ElementsAre(SdkUploads::Destination{L"cloud.example", 443, L"f00dfeed", L"file id",
                                                  L"", true}));
  EXPECT_TRUE(Await([&] { return CountEvents(kUploadFinished) == 1; }));
}

TEST_F(CloudUploads, OffersAnEventThatThePageDidNotTakeEveryTwoSeconds) {
  m_page->script = nullptr;
  Hash(WriteBytes(Path(L"empty"), ""));
  // Drops the first offer, so 4000 ms hold two repeats; the third repeat is taken and is the last.
  m_page->calls.clear();
  The<Loop>().Advance(4000);
  EXPECT_THAT(Told(kEvent), SizeIs(2));

  m_page->script = TakeEvents;
  The<Loop>().Advance(10'000);
  EXPECT_THAT(Told(kEvent), SizeIs(3));
}

TEST_F(CloudUploads, ClosingTheWindowEndsHashesAndUploadsMidway) {
  const auto file = WriteNoise(Path(L"big"), 4 * kMiB);
  for (int round = 0; round < 5; ++round) {
    m_page = &OpenCloudPage();
    const Json::Value signId = Hash(file);
    m_page->script = [](const ScriptCall& call) {
      if (call.function == kEvent) CloseWindow();
      return Json::Value();
    };
    m_page->calls.clear();
    ASSERT_EQ(Upload(signId).hr, S_OK);
    // A second hash runs beside the upload, so the close can hit both midway.
    Invoke(L"FileSign", {ScriptPath(file)});
    ASSERT_TRUE(Await([] { return !CloudPage(); }));

    EXPECT_FALSE(The<SdkUploads>().IsBusy());
    // Long enough for two more offers, which a closed page must not get.
    The<Loop>().Advance(5000);
    EXPECT_THAT(Told(kEvent), SizeIs(1));
  }
}

}  // namespace
