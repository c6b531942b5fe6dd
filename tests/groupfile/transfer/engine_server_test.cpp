// Deleting a file, the HTTPS switch, and the texts of the transfer reports.
#include "frame/hostsdk/groupshare/group_share_sinks.h"
#include "groupfile/transfer/https_switch.h"
#include "groupfile/transfer/transfer_reports.h"
#include "tests/groupfile/transfer/engine_test.h"

namespace {

using EngineServerTest = EngineTest;

// Replaces the whole text kept under the key {14, 12}. `switches` goes in as raw XML, so it must
// be well-formed elements, and `lead` comes before the root, which lets a test put a byte order
// mark there.
void ConfigureHttps(const std::string& switches, const std::string& lead = "") {
  The<Account>().xmlConfig[{14, 12}] =
      lead + "<Config><HttpsSupport>" + switches + "</HttpsSupport></Config>";
}

// Collects the answers to delete requests from the moment it is made, so it has to exist before
// the request goes out. The sink calls back through `this`, so the object must stay where it was
// built.
struct DeleteAnswers {
  DeleteAnswers() {
    sink.Bind<&IGroupShareExt::OnGroupShareEvent>(this, &DeleteAnswers::OnEvent);
    sink.Register();
  }
  void OnEvent(DWORD, IZQData* data) {
    const Bag event = data;
    // Other events come through the same sink. Dropping them lets the tests match `heard` exactly,
    // so that a second answer shows up as a failure.
    if (event.GetInt("eventType") != 17) return;
    heard.emplace_back(event.GetInt("int32_ret_code"), event.GetString("str_file_id"));
  }

  std::vector<std::pair<int, CZQStringW>> heard;
  SinkPtr<CGroupShareExt> sink;
};

// The return value tells only whether the request went out, and the answer comes through the sink
// in either case. A failed send therefore gives both E_FAIL and an answer of -1, while a refusal
// hands on the server's own code, -121.
TEST_F(EngineServerTest, EveryDeleteRequestGetsOneAnswerAndOnlyADeletionCountsAsOne) {
  const struct {
    std::function<void()> mishap;
    int code;
    HRESULT result = S_OK;
  } cases[] = {
      {[] { The<Faults>().Fail("net.send", 1); }, -1, E_FAIL},
      {[] { The<Requests>().TimeOut("delete_file_req"); }, -1},
      {[] { The<Faults>().Fail("net.unwrap", 1); }, -1},
      {[] { EmptyReply("delete_file_req"); }, -1},
      {[] { The<Requests>().Refuse("delete_file_req", -121); }, -121},
      {[] {}, 0},
  };
  for (const auto& [mishap, code, result] : cases) {
    const SharedFile file = Share(L"a.doc", {.sender = kAlice, .busId = kUpgradedBus});
    DeleteAnswers answers;
    mishap();
    EXPECT_HR(Engine().DeleteGroupFile(Bag::Create()
                                           .Set("strDeleteFileId", file.FileId())
                                           .Set("dwDeleteBusId", file.busId)
                                           .Set("remotePath", L"/")),
              result);
    // Long enough for the request that times out, and in the other cases for a surplus answer to
    // show itself.
    The<Loop>().Advance(Requests::kTimeOutMs);
    EXPECT_THAT(answers.heard, ElementsAre(std::pair(code, file.FileId())));
  }
}

// As its chat closes, whoever asked still hears what the server said, and nothing made up.
TEST_F(EngineServerTest, ADeletesAnswerIsHeardAlsoWhenItsEngineHasGone) {
  for (const int code : {0, -121}) {
    const SharedFile file = Share(L"a.doc", {.sender = kAlice});
    DeleteAnswers answers;
    // Holds the reply back for a second, so that the engine is gone before it arrives.
    The<Requests>().Delay("delete_file_req", 1000);
    if (code != 0) The<Requests>().Refuse("delete_file_req", code);
    EXPECT_HR(Engine().DeleteGroupFile(Bag::Create()
                                           .Set("strDeleteFileId", file.FileId())
                                           .Set("dwDeleteBusId", file.busId)
                                           .Set("remotePath", L"/")),
              S_OK);
    // Drops the fixture's engine with the request still open. The empty list checked next shows
    // that the engine's end is not itself reported as an answer.
    m_owner.Reset();
    EXPECT_THAT(answers.heard, IsEmpty());
    The<Loop>().Advance(Requests::kTimeOutMs);
    EXPECT_THAT(answers.heard, ElementsAre(std::pair(code, file.FileId())));
    EXPECT_EQ(The<GroupSpace>().Files().empty(), code == 0);
    // The next round calls Engine(), which needs an owner again.
    m_owner = Make<EngineOwner>();
  }
}

// The cases fit a user numbered 10001: both ends of the range are included, a missing beginUin
// shuts nobody out, and an `enable` of 2 leaves the switch off. 4294967295 is the largest 32-bit
// value, which would turn negative if read as a signed number.
TEST_F(EngineServerTest, TheHttpsSwitchHoldsForItsKindAndItsRangeOfUsers) {
  EXPECT_FALSE(IsSupportHttps(kGroupUpload, L"test"));
  const std::pair<const char*, bool> cases[] = {
      {R"(enable="1" beginUin="10001" endUin="10001")", true},
      {R"(enable="1" endUin="4294967295")", true},
      {R"(enable="1" beginUin="10002" endUin="20000")", false},
      {R"(enable="1" beginUin="0" endUin="0")", false},
      {R"(enable="2" endUin="20000")", false},
  };
  for (const auto& [attributes, on] : cases) {
    ConfigureHttps(std::string("<GroupDownload ") + attributes + "/>", "\xEF\xBB\xBF");
    EXPECT_EQ(IsSupportHttps(kGroupDownload, L"test"), on) << attributes;
    // Only the download element is configured, so uploads stay off, and the search for theirs
    // leaves the log line expected below.
    EXPECT_FALSE(IsSupportHttps(kGroupUpload, L"test"));
  }
  EXPECT_TRUE(The<devhost::Log>().Contains(L"cann't find GroupUpload Array"));
}

TEST_F(EngineServerTest, TheSwitchChoosesEachDirectionsPort) {
  const auto portOf = [](const Jobs& jobs) {
    return jobs.started.back().GetArray("HostInfoArray").BagAt(0).GetDWord("dwPort");
  };
  for (const std::string kind : {kGroupUpload, kGroupDownload}) {
    ConfigureHttps("<" + kind + R"( enable="1" endUin="20000"/>)");
    // Made after the switch is set, so the test holds whether an engine reads it when created or
    // when a transfer starts.
    m_owner = Make<EngineOwner>();
    Upload();
    Download(Share(L"a.doc"));
    Finish();
    const bool upload = kind == kGroupUpload;
    EXPECT_EQ(portOf(The<Uploader>()), upload ? 443u : 80u);
    EXPECT_EQ(portOf(The<Downloader>()), upload ? 80u : 443u);
    EXPECT_EQ(The<Downloader>().started.back().GetBool("bSupportHttps"), !upload);
    // The upload report ends in 1 for HTTPS and 0 without. TakeReports also removes what it
    // returns, so at(0) belongs to this round.
    EXPECT_EQ(TakeReports(0x800907D).at(0).texts.at(0).Right(2), upload ? L";1" : L";0");
  }
}

// Every column has a value of its own, and every text a semicolon that would shift them.
GroupFileTaskExt DescribedTask() {
  GroupFileTaskExt task;
  task.m_dwGroupUin = kGroupUin;
  task.m_strFileName = L"a.d;c";
  task.m_strLocalPath = L"C:\\a;b";
  task.m_strRemotePath = L"/104/id";
  task.m_strClientWording = L"no;never";
  task.m_strSvrIp = L"ip";
  task.m_strServerDns = L"up";
  task.m_strDns = L"down";
  // Too large for 32 bits, so a size cut short on its way into a report would show.
  task.m_u64FileSize = 5'000'000'000;
  task.m_u64ResumeOffset = 500;
  // Less the 500 bytes resumed from, this leaves 3,001,000 bytes for 3001 ms, hence the speed of
  // 1000 in the upload report.
  task.m_u64TransferredSize = 3'001'500;
  task.m_wBusId = 104;
  task.m_nErrorType = TaskErrorType::Request;
  task.m_nErrorDetail = TaskErrorDetail::OtherReturnCode;
  task.m_nHttpStatusCode = 404;
  task.m_nSvrRetCode = -9;
  task.m_nSdkRetCode = 8;
  task.m_dwHashStartTick = 10;
  task.m_dwHashEndTick = 17;
  task.m_dwSendRecvDuration = 3001;
  task.m_dwRetriedCount = 2;
  return task;
}

// Needs at least one report to have been made, and leaves it in place.
CZQStringW LastText() { return The<Reports>().all.back().texts.at(0); }

TEST_F(EngineServerTest, ATransfersReportHasItsColumnsInOrder) {
  GroupFileTaskExt task = DescribedTask();
  ReportUpload(task, true);
  EXPECT_EQ(LastText(),
            L"PC;Mivo;1;Windows;500001;n1;d*c;5000000000;p1;/104/id;104;"
            L"3;315;404;-9;no*never;0;7;3001;500;3001500;1000;8;ip;up;2;1");
  // One millisecond less and the speed column falls from 1000 to 0: a duration of 3000 ms is still
  // too short for a speed to be given.
  task.m_dwSendRecvDuration = 3000;
  ReportDownload(task, false);
  EXPECT_EQ(LastText(),
            L"PC;Mivo;2;Windows;500001;n1;d*c;5000000000;p1;/104/id;104;"
            L"3;315;404;-9;no*never;0;7;3000;500;3001500;0;8;ip;down;2;0");
  task.m_dwSendRecvDuration = 3001;
  // The duration is long enough for a speed again, yet a flash transfer reports 0 and sets the
  // column before the hash time to 1.
  task.m_bFlashTransfer = TRUE;
  ReportUpload(task, true);
  EXPECT_GE(LastText().Find(L";1;7;3001;500;3001500;0;"), 0);
}

TEST_F(EngineServerTest, ATrysReportHasItsColumnsInOrder) {
  // These values differ from the task's own, so the expected texts show which source fills each
  // column. In the upload's, the duration of 6000 comes from here, but the resume offset of 500
  // from the task and not from dwResumeLen.
  const Bag info = Bag::Create()
                       .Set("strSvrIp", L"try")
                       .Set("re_nResult", 31)
                       .Set("nSubReason", 32)
                       .Set("dwSendRecvDuration", 6000)
                       .Set("dwResumeLen", 1500)
                       .Set("nHttpStatusCode", 503)
                       .Set("nSvrRetCode", 41)
                       .Set("nSdkRetCode", 42)
                       .Set("dwDurationSingleTry", 4000)
                       .Set("u64ResumeLenSingleTry", 1'001'500);
  ReportUploadDetail(DescribedTask(), info, true);
  EXPECT_EQ(LastText(),
            L"PC;Mivo;1;Windows;500001;name;d*c;5000000000;C:\\a*b;/104/id;104;"
            L"4;405;0;31;no*never;0;7;6000;500;3001500;500;32;try;;0;1");
  // A download takes the single try's figures: 3,001,500 less 1,001,500 bytes over 4000 ms gives
  // the speed of 500. The detail 402 follows from CannotConnect, while the 3 before it is still
  // the task's error type.
  ReportDownloadDetail(DescribedTask(), TransferResult::CannotConnect, info, false);
  EXPECT_EQ(LastText(),
            L"PC;Mivo;2;Windows;500001;n1;d*c;5000000000;p1;/104/id;104;"
            L"3;402;503;41;no*never;0;0;4000;1001500;3001500;500;42;try;down;0;0");
}

TEST_F(EngineServerTest, AFailedTryIsReportedAndTheTransferGoesOn) {
  const Mishap stumble = {TransferResult::CannotConnect, kSize / 2, true};
  The<Uploader>().mishaps.push_back(stumble);
  ExpectEnd(Upload(), 13);
  // One report for the try that failed and one for the try that finished the upload.
  EXPECT_EQ(The<Reports>().Count(0x80091A6), 2u);

  The<Downloader>().mishaps.push_back(stumble);
  const SharedFile file = Share(L"a.doc");
  Download(file);
  Finish();
  EXPECT_TRUE(Arrived(file));
  // The first report is the failed try's: 402 stands for CannotConnect, as in the text of a try's
  // report, and 4 is its hundreds.
  EXPECT_THAT(The<Reports>().With(0x800907E).at(0).values, ElementsAre(4, 402, 5));
}

}  // namespace
