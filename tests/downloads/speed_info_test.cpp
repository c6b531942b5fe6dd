#include "downloads/speed_info.h"

#include "tests/support/host_test.h"

namespace {

constexpr DWORD kGiB = 1024 * 1024 * 1024;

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

TEST(SpeedInfoTest, CountsFromWhereAResumedTransferBegins) {
  const struct {
    const char* name;
    DWORD resumedAt;
  } cases[] = {{"small", 50'000'000}, {"past 2 GiB", 2 * kGiB + 5}, {"near 4 GiB", MAXDWORD - 100}};
  for (const auto& [name, resumedAt] : cases) {
    SpeedInfo speed(0, 0);
    speed.Start(resumedAt, 1000);
    EXPECT_EQ(speed.Sample(resumedAt + 2000, 2000), 2000) << name;
    EXPECT_EQ(speed.Sample(resumedAt + 4000, 3000), 2000) << name;
  }
}

TEST(SpeedInfoTest, ThePercentPrefersTheRequestsSizeAndStaysWithinBounds) {
  EXPECT_EQ(SpeedInfo(400, 0).Percent(100, 200), 25);
  EXPECT_EQ(SpeedInfo(0, 0).Percent(100, 200), 50);
  EXPECT_EQ(SpeedInfo(0, 0).Percent(100, 0), 0);
  EXPECT_EQ(SpeedInfo(50, 0).Percent(10'000, 10'000), 100) << "the request's size is too small";

  SpeedInfo beyond4GiB(5ull * kGiB, 0);
  beyond4GiB.Start(MAXDWORD - 9, 0);
  beyond4GiB.Sample(static_cast<DWORD>(4ull * kGiB + kGiB / 2), 1000);
  EXPECT_EQ(beyond4GiB.Percent(static_cast<DWORD>(4ull * kGiB + kGiB / 2), 0), 90);
}

}  // namespace
