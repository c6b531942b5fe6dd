// The padding of the interfaces around chat messages.
#include "host/file_actions.h"
#include "host/revoke.h"
#include "host/rich_edit.h"
#include "tests/support/host_test.h"
#include "tests/support/slots.h"

namespace {

// Pins methods to their places in the vtable. A COM call goes by position, not by name, so one
// padding entry too many or too few would shift the methods after it and send calls to the wrong
// ones.
TEST(HostInterfacesTest, MessageMethodsSitAtTheHostsPositions) {
  EXPECT_EQ(SlotOf(&IZQMsgPack::RemoveElement), 19u);
  EXPECT_EQ(SlotOf(&IZQFileElement::GetPath), 14u);
  EXPECT_EQ(SlotOf(&IYKRichEdit::GetOleInterface), 361u);
  EXPECT_EQ(SlotOf(&IWBChatRichEdit::GetMsgDataByPoint), 402u);
  EXPECT_EQ(SlotOf(&IRevokeMessageExt::OnRevokeComplete), 5u);
  EXPECT_EQ(SlotOf(&IFileForwardExt::ShowFileForwardWin), 6u);
  EXPECT_EQ(SlotOf(&ICollectionService::ShowResult), 89u);
  EXPECT_EQ(SlotOf(&ICirrumTransferService::ShowFailureNotice), 29u);
}

}  // namespace
