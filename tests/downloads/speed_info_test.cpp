#include "downloads/speed_info.h"

#include "tests/support/host_test.h"

namespace {

TEST(SpeedInfoTest, IsTheMeanOfTheLastSixSamples) {
  SpeedInfo speed(0, MAXDWORD - 499);
  EXPECT_EQ(speed.Sample(100, MAXDWORD - 499), 0) << "no time has passed";
  EXPECT_EQ(speed.Sample(7000, 500), 7000);
  EXPECT_EQ(speed.Sample(7000, 1000), 0) << "nothing has come";
  EXPECT_EQ(speed.Sample(7500, 500), 7000) << "within one tick";
  for (DWORD second = 1; second < 5; ++second)
    speed.Sample(7000 + second * 1000, 500 + second * 1000);
  EXPECT_EQ(speed.Sample(12'000, 5500), 2000);
  EXPECT_EQ(speed.Sample(13'000, 6500), 1000);
}

TEST(SpeedInfoTest, ThePercentPrefersTheRequestsSize) {
  EXPECT_EQ(SpeedInfo(400, 0).Percent(100, 200), 25);
  EXPECT_EQ(SpeedInfo(0, 0).Percent(100, 200), 50);
  EXPECT_EQ(SpeedInfo(0, 0).Percent(100, 0), 0);
}

}  // namespace
