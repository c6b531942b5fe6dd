// Hashing and uploading, from the page's functions down to the SDK and back.
#include "clouddrive/sdk/page_uploads.h"

#include "clouddrive/sdk/page_upload_object.h"
#include "clouddrive/sdk/quit_action.h"
#include "devhost/services/cloud_sdk/sdk_uploads.h"
#include "devhost/services/login_flow.h"
#include "host/file_system.h"
#include "tests/support/hostsdk_test.h"

namespace {

using enum VrxEvent;
using Function = HRESULT (PageUploads::*)(const PageCall&);
using Values = std::vector<std::variant<int, int64_t, CZQStringW>>;

// The SHA-1 of the three bytes that Sign writes. The text here and the content there must change
// together.
constexpr wchar_t kShaOfAbc[] = L"a9993e364706816aba3e25717850c26c9cd0d89d";

// Drives PageUploads as a page does: Call packs arguments and turns the answer into text, Open
// collects the events, and Await hands them out one at a time. Hashes and uploads are numbered
// separately, both from 1, so a test has to keep track of which kind of id it passes.
class PageUploadsTest : public HostSdkTest {
 protected:
  // Uninit comes first, while the base's surroundings still stand and m_events can still be
  // written to. Some tests have already closed the page themselves, so a second Uninit must do no
  // harm.
  void TearDown() override {
    m_uploads.Uninit();
    HostSdkTest::TearDown();
  }
  // As the plug-in's entry lets the host go.
  void OnQuit() override {
    CQuitAction::EndWithHost();
    HostSdkTest::OnQuit();
  }

  void Open() {
    // Events must arrive on the thread that opened the page, whichever thread the SDK works on.
    // m_events has no lock and relies on this too.
    m_uploads.Init([this, thread = GetCurrentThreadId()](VrxEvent type, const CZQStringW& json) {
      EXPECT_EQ(GetCurrentThreadId(), thread);
      m_events[type] = CZQStringW(json).Trim();
      return S_OK;
    });
  }

  // The answer as text, after a '!' when the function failed.
  CZQStringW Call(Function function, const Values& values) {
    // Sized once, because each writer below keeps a pointer to its slot. PageCall normally writes
    // a function's answer; here it is pointed at an argument instead.
    std::vector<Variant> arguments(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
      const PageCall writer(nullptr, &arguments[i], PageCall::Order::FirstArgumentFirst);
      if (const auto* text = std::get_if<CZQStringW>(&values[i])) {
        writer.AnswerText(*text);
      } else if (const auto* number = std::get_if<int>(&values[i])) {
        writer.AnswerInt(*number);
      } else {
        // A 64-bit integer is written by hand so that tests can pass a number of a type the
        // functions refuse.
        arguments[i].vt = VT_I8;
        arguments[i].llVal = std::get<int64_t>(values[i]);
      }
    }
    // IDispatch callers usually pass arguments last first. This list is in reading order, and the
    // PageCall below has to say so.
    const DISPPARAMS list = {arguments.data(), nullptr, static_cast<UINT>(values.size()), 0};
    Variant result;
    const HRESULT hr = (m_uploads.*function)({&list, &result, PageCall::Order::FirstArgumentFirst});
    // VARIANT_ALPHABOOL makes a boolean read "True" or "False" rather than a number, hence
    // "!False" in the table of failure values.
    VariantChangeType(&result, &result, VARIANT_ALPHABOOL, VT_BSTR);
    return (hr == S_OK ? L"" : L"!") + TextOf(result);
  }

  CZQStringW Sign(LPCWSTR name = L"报告.txt") {
    return Call(&PageUploads::FileSign, {WriteBytes(Path(name), "abc").native()});
  }
  CZQStringW Upload(int signId) {
    return Call(&PageUploads::UploadFileV3, {L"up.example", 443, L"check", L"id", 5, 2, signId});
  }
  // Taking the event out makes the next Await of the same type wait for a new one. If none comes
  // within 20 seconds, the result is empty text and a comparison fails instead of hanging.
  CZQStringW Await(VrxEvent type) {
    The<Loop>().RunUntil([&] { return m_events.contains(type); }, 20'000);
    const CZQStringW json = m_events[type];
    m_events.erase(type);
    return json;
  }
  static std::vector<CZQStringW> Stored() {
    return FilesUnder(Host::Current().SharedFolder(L"cloud"));
  }

  PageUploads m_uploads;
  std::map<VrxEvent, CZQStringW> m_events;  // The last of each type.
};

TEST_F(PageUploadsTest, HashesAndUploadsAFileAndTellsThePage) {
  Open();
  EXPECT_EQ(Sign(), L"1");
  EXPECT_EQ(Await(SignProgress), LR"({"EventType":2,"FileSize":3,"LocalID":1,"Processed":3})");
  EXPECT_EQ(
      Await(SignFinished),
      CZQStringW::Format(LR"({"ErrorCode":0,"EventType":1,"FileSize":3,"LocalID":1,"SHA":"%s"})",
                         kShaOfAbc));

  EXPECT_EQ(Upload(1), L"1");
  EXPECT_EQ(Await(UploadProgress),
            LR"({"EventType":4,"FileSize":3,"LocalID":1,"Processed":3,"Speed":0})");
  EXPECT_EQ(Await(UploadFinished), LR"({"ErrMsg":"","ErrorCode":0,"EventType":3,"LocalID":1})");
  EXPECT_THAT(The<SdkUploads>().destinations,
              ElementsAre(SdkUploads::Destination{L"up.example", 443, L"check", L"id", L"", true}));
  EXPECT_THAT(The<SdkUploads>().introduction,
              ElementsAre(L"OSRoot:\\" + Util::Dir::GetAppDataDir() + L"Quorvex\\Mivo\\", L"PCMivo",
                          L"windows", L"310", L"KPC_TRELLIN"));
  EXPECT_THAT(Stored(), Contains(kShaOfAbc));
  EXPECT_EQ(Upload(1), L"!-1") << "a hash serves one upload";
}

TEST_F(PageUploadsTest, TellsThePageOfAFileThatCannotBeRead) {
  Open();
  Call(&PageUploads::FileSign, {Path("none").native()});
  // The error code is -1 written as an unsigned 32-bit number, 4294967296 - 1. The failure reaches
  // the page as an ordinary end of the hash, with size 0 and no SHA.
  EXPECT_EQ(Await(SignFinished),
            LR"({"ErrorCode":4294967295,"EventType":1,"FileSize":0,"LocalID":1,"SHA":""})");
}

TEST_F(PageUploadsTest, ARefusalOfTheSdkIsAFailureAndTheNextCallTriesAgain) {
  The<Faults>().Fail("com.load", 2);
  Open();
  EXPECT_EQ(Sign(), L"!-1");
  The<Faults>().Fail("sdk.calcSha", 1);
  EXPECT_EQ(Sign(), L"!-1");
  // Two hashes were refused but the number is 2, so just one of them used up an id.
  EXPECT_EQ(Sign(), L"2");
  Await(SignFinished);

  for (const char* call : {"sdk.upload", "sdk.startUpload"}) {
    The<Faults>().Fail(call, 1);
    EXPECT_EQ(Upload(2), L"!-1") << call;
  }
  EXPECT_EQ(Call(&PageUploads::StopUpload, {2}), L"!-1");
  // Both refused uploads used up a number, so this one is 3. Neither spent hash 2, which still
  // serves here.
  EXPECT_EQ(Upload(2), L"3");
  Await(UploadFinished);
  EXPECT_THAT(Stored(), Contains(kShaOfAbc));
}

TEST_F(PageUploadsTest, ASecondEndOfOneUploadLeavesOtherHashesAlone) {
  Open();
  for (const LPCWSTR name : {L"a", L"b"}) {
    Sign(name);
    Await(SignFinished);
  }
  // Spends hash 2 under upload number 1. Hash 1 stays unused and has the same number as the
  // upload, so mixing up the two kinds of id would show below.
  Upload(2);
  Await(UploadFinished);
  The<SdkUploads>().TellLater(&IUploadNotify::OnUploadCancelled, L"upload-1");
  The<SdkUploads>().TellLater(&IUploadNotify::OnUploadFinish, L"upload-1", 0, L"");
  Await(UploadFinished);

  EXPECT_EQ(Upload(1), L"2");
}

TEST_F(PageUploadsTest, StopsAHashOrAnUploadOnRequestAndAllOfThemOnClosing) {
  Open();
  Sign();
  Await(SignFinished);
  // With the SDK's thread held, the upload and the hashes that follow stay pending, and there is
  // something to stop.
  The<SdkUploads>().thread.Hold(true);
  Upload(1);
  Sign();
  EXPECT_EQ(Call(&PageUploads::StopUpload, {int64_t{1}}), L"!-1");
  EXPECT_EQ(Call(&PageUploads::StopUpload, {1}), L"0");
  EXPECT_EQ(Call(&PageUploads::StopFileSign, {2}), L"0");
  EXPECT_FALSE(The<SdkUploads>().IsBusy());
  EXPECT_EQ(Upload(2), L"!-1");

  Sign();
  // Hash 3 has not finished, yet an upload may already name it. The number is 2 because the
  // refusal of the stopped hash 2 took none.
  EXPECT_EQ(Upload(3), L"2");
  m_uploads.Uninit();
  EXPECT_FALSE(The<SdkUploads>().IsBusy());

  m_events.clear();
  // A late end for an upload that closing has already stopped. It must not reach the page once the
  // thread runs again.
  The<SdkUploads>().TellLater(&IUploadNotify::OnUploadFinish, L"upload-2", 0, L"");
  The<SdkUploads>().thread.Hold(false);
  The<Loop>().Advance(100);
  EXPECT_THAT(m_events, IsEmpty());
  EXPECT_THAT(Stored(), IsEmpty());
}

TEST_F(PageUploadsTest, TheHostsExitShutsTheSdkDownForGoodWithThePageOpen) {
  Open();
  Sign();
  Await(SignFinished);
  The<SdkUploads>().thread.Hold(true);
  Sign();
  LoginFlow::BeginExit();
  EXPECT_EQ(Sign(), L"!-1");
  // Hash 1 is finished and unspent, so only the shutdown can be the reason for this refusal.
  EXPECT_EQ(Upload(1), L"!-1");
  EXPECT_EQ(Call(&PageUploads::StopUpload, {1}), L"!-1");
  m_uploads.Uninit();
  LoginFlow::BeginExit();
  EXPECT_EQ(std::pair(The<SdkUploads>().inits, The<SdkUploads>().shutdowns), std::pair(1, 1));
}

TEST_F(PageUploadsTest, TheHostsExitShutsTheSdkDownForGoodAfterThePageHasClosed) {
  // Two visits share one SDK object: closing the page does not shut it down, and the counts at the
  // end stay at one each.
  for (int visit = 0; visit < 2; ++visit) {
    Open();
    m_uploads.Uninit();
  }
  LoginFlow::BeginExit();
  LoginFlow::BeginExit();

  // A page that opens now gets nothing from the object that is shut down.
  Open();
  EXPECT_EQ(Sign(), L"!-1");
  The<SdkUploads>().TellLater(&IUploadNotify::OnUploadFinish, L"upload-1", 0, L"");
  EXPECT_FALSE(The<Loop>().RunUntil([&] { return !m_events.empty(); }, 500));
  EXPECT_EQ(std::pair(The<SdkUploads>().inits, The<SdkUploads>().shutdowns), std::pair(1, 1));
}

TEST_F(PageUploadsTest, WrongArgumentsAndLegacyFunctionsGiveTheFailureValues) {
  // Text where a number belongs, and as a path it names no file. GetFileSizeString answers "0" for
  // such a path without failing, but fails when given a number.
  const CZQStringW t = L"7";
  const struct {
    Function function;
    Values values;
    LPCWSTR answer;
  } calls[] = {
      {&PageUploads::FileSign, {t, t}, L"!-1"},
      {&PageUploads::FileSign, {7}, L"!-1"},
      {&PageUploads::StopFileSign, {}, L"!-1"},
      {&PageUploads::UploadFileV3, {t, int64_t{1}, t, t, t, 0, 1}, L"!-1"},
      {&PageUploads::UploadFile, {t, 1, t, t, t, t, t}, L"!-1"},
      {&PageUploads::UploadFileV2, {t, 1, t, t, t, t, t, 0, 0}, L"!-1"},
      {&PageUploads::ResumeFile, {t, 1, t, t, t, t, 1, t}, L"!-1"},
      {&PageUploads::ResumeFileLocal, {t}, L"!-1"},
      {&PageUploads::ReleaseLocal, {t}, L"!False"},
      {&PageUploads::GetFileSize, {t}, L"!-1"},
      {&PageUploads::GetFileSizeString, {t}, L"0"},
      {&PageUploads::GetFileSizeString, {7}, L"!0"},
      {&PageUploads::SelectFiles, {}, L"!"},
      {&PageUploads::SelectFolder, {t, 1}, L"!"},
  };
  EXPECT_EQ(Sign(), L"!-1") << "before Init";
  Open();
  // Makes hash 1 exist, so the UploadFileV3 row that names it is refused for its argument types
  // and not for an unknown id.
  Sign();
  for (const auto& call : calls) {
    EXPECT_EQ(Call(call.function, call.values), call.answer) << "row " << &call - calls;
  }
}

struct LegacyEvent : Listener<ILegacyTransferEvent> {
  STDMETHODIMP GetNumber(LPCSTR name, uint64_t* value) override {
    return properties.Get()->GetUInt64(name, value);
  }
  STDMETHODIMP GetText(LPCSTR name, BSTR* value) override {
    return properties.Get()->GetString(name, value);
  }

  // The handle is const but its contents are not, so a test can change the properties between
  // calls.
  const Bag properties = Bag::Create();
};

struct TransferOwner : Listener<IIEVrxEventSink> {
  STDMETHODIMP OnCallBackEvent(VrxEvent, int, const CZQStringW& json) override {
    texts.push_back(CZQStringW(json).Trim());
    return S_OK;
  }

  std::vector<CZQStringW> texts;
};

TEST_F(PageUploadsTest, WordsALegacyEventAsThePageExpects) {
  const auto transfer = Make<CIEVrxWrapper>();
  const auto owner = Make<TransferOwner>();
  transfer->SetEventSink(owner);
  const auto event = Make<LegacyEvent>();
  // The size needs more than 32 bits: 4 GiB + 5 is told as FileSize 5 and FileSizeH 1. Processed
  // is never set and comes out as 0 in both halves.
  event->properties.Set("LocalID", 9).Set("ErrorCode", -1).Set("FileSize", 4 * kGiB + 5);
  event->properties.Set("Path", L"a").Set("UserData", L"u");
  VARIANT argument = {};
  argument.vt = VT_DISPATCH;
  // A plain VARIANT borrows the pointer without taking a reference, and nothing clears it. The
  // event lives on through the variable above.
  argument.pdispVal = event;
  DISPPARAMS arguments = {&argument, nullptr, 1, 0};

  // Type 5 is accepted with S_OK but tells the owner nothing, so three calls leave two texts. The
  // id is spelled LocalID for type 2 and LocalId for type 11.
  for (const int type : {2, 5, 11}) {
    event->properties.Set("EventType", type);
    EXPECT_HR(transfer->Invoke(0, GUID{}, 0, 0, &arguments, nullptr, nullptr, nullptr), S_OK);
  }
  EXPECT_THAT(owner->texts,
              ElementsAre(LR"({"EventType":2,"FileSize":5,"FileSizeH":1,"LocalID":9,"Path":"a",)"
                          LR"("Processed":0,"ProcessedH":0})",
                          LR"({"ErrorCode":-1,"EventType":11,"LocalId":9,"UserData":"u"})"));
}

}  // namespace
