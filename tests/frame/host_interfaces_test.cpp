// The padding of the host's interfaces. Positions add up, so a late method vouches for the rest.
#include "host/account.h"
#include "host/dialogs.h"
#include "host/ui_elements.h"
#include "tests/support/host_test.h"
#include "tests/support/slots.h"

namespace {

TEST(HostInterfacesTest, MethodsSitAtTheHostsPositions) {
  EXPECT_EQ(SlotOf(&IZQBuffer::Write), 14u);
  EXPECT_EQ(SlotOf(&IZQDataRead::GetString), 28u);
  EXPECT_EQ(SlotOf(&IZQData::SetArray), 96u);
  EXPECT_EQ(SlotOf(&IZQArray::AppendString), 37u);
  EXPECT_EQ(SlotOf(&IZQCore::GetPluginInfo), 22u);
  EXPECT_EQ(SlotOf(&IZQExtension::SupportsMethod), 15u);
  EXPECT_EQ(SlotOf(&IPluginStartupExt::OnPluginStartup), 11u);
  EXPECT_EQ(SlotOf(&IZQLoginInfo::GetBuffer), 15u);
  EXPECT_EQ(SlotOf(&IYKElement::SetUserData), 45u);
  EXPECT_EQ(SlotOf(&IYKFrame::SetSize), 123u);
  EXPECT_EQ(SlotOf(&IYKLabel::SetEllipsis), 255u);
  EXPECT_EQ(SlotOf(&IYKProgress::SetMode), 295u);
  EXPECT_EQ(SlotOf(&IYKImage::Update), 253u);
  EXPECT_EQ(SlotOf(&IYKMenu::AppendEntry), 305u);
  EXPECT_EQ(SlotOf(&IYKTexture::Load), 60u);
  EXPECT_EQ(SlotOf(&IYKWin::SetTitle), 284u);
  EXPECT_EQ(SlotOf(&IWBMessageBoxEx::SetBoxType), 326u);
}

}  // namespace
