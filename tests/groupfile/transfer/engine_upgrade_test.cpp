// The question that is asked when the group's file space is full.
#include "devhost/services/dialogs.h"
#include "devhost/ui/desktop.h"
#include "tests/groupfile/transfer/engine_test.h"

namespace {

class SpaceUpgradeTest : public EngineTest {
 protected:
  // Call it before the refusal comes in: it sets the answer that the modal window will get. A
  // later call replaces that handler, but m_questions runs on, so a test with three calls ends at
  // 3.
  void RefuseAndAsk(size_t uploads, std::function<void(Element&)> user) {
    The<Requests>().Refuse("upload_file_req", -403, uploads);
    The<Desktop>().onModal = [this, user](Element& window) {
      ++m_questions;
      user(window);
    };
  }

  int m_questions = 0;
};

TEST_F(SpaceUpgradeTest, OkSendsTheFileToTheUpgradedSpaceAndAnyOtherEndRemovesIt) {
  RefuseAndAsk(1, [](Element& window) {
    EXPECT_TRUE(window.Find(L"UpdateBtn")->Hidden());
    window.Find(L"UpdateOkBtn")->Click();
  });
  ExpectEnd(Upload(), 13);
  EXPECT_EQ(The<GroupSpace>().Files().at(0).busId, kUpgradedBus);
  EXPECT_NE(The<GroupSpace>().Files().at(0).random, 0u) << "not announced";

  RefuseAndAsk(1, [](Element& window) { Desktop::RequestClose(window); });
  ExpectEnd(Upload(), 3);
  RefuseAndAsk(1, [](Element& window) { window.Find(L"UpdateCancelBtn")->Click(); });
  ExpectEnd(Upload(), 3);
  EXPECT_EQ(m_questions, 3);
}

TEST_F(SpaceUpgradeTest, WaitingUploadsShareOneAnswerUnlessRemovedMeanwhile) {
  tagFileTask& removed = Upload();
  const tagFileTask& first = Upload();
  const tagFileTask& second = Upload();
  RefuseAndAsk(3, [&](Element& window) {
    // Time passes while the window is open, so the other two refusals come in under it and have to
    // wait for its answer instead of opening windows of their own.
    The<Loop>().Advance(1000);
    Engine().RemoveTask(&removed);
    window.Find(L"UpdateOkBtn")->Click();
  });
  Finish();
  EXPECT_EQ(m_questions, 1);
  EXPECT_EQ(removed.m_nTaskState, State::Removed);
  EXPECT_EQ(first.m_nTaskState, State::UploadComplete);
  EXPECT_EQ(second.m_nTaskState, State::UploadComplete);
}

TEST_F(SpaceUpgradeTest, TheEngineOutlivesAChatThatClosesUnderTheWindow) {
  RefuseAndAsk(1, [this](Element& window) {
    // Both calls run inside the modal loop, with the engine's own code still on the stack below.
    // It has to stay alive until that code returns, though the fixture has let go of it.
    Engine().CloseDialogs();
    m_owner.Reset();
    EXPECT_TRUE(window.Destroyed());
  });
  Upload();
  The<Loop>().Advance(1000);
  EXPECT_EQ(m_questions, 1);
  EXPECT_EQ(The<TaskEvents>().history.back().State(), State::Removed);
}

TEST_F(SpaceUpgradeTest, TheLinkOpensThePageAndLeavesTheQuestionOpen) {
  The<Desktop>().onModal = [](Element& window) {
    // If the link closed the window, the OK click after it would come too late and DoModal() would
    // not return true.
    window.Find(L"UpdateBtn")->Click();
    window.Find(L"UpdateOkBtn")->Click();
  };
  EXPECT_TRUE(CUpdateConfirmWnd().DoModal(nullptr, false));
  EXPECT_EQ(The<Dialogs>().opened.at(0).first, Text(L"URL_Update_GroupSpace"));
}

}  // namespace
