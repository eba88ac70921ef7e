#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Engine.h"

using namespace platform;
using namespace std::chrono_literals;

TEST(Device, StartsWithTheSystemClock) {
  Engine engine;
  const auto gap = engine.Service<Device>().UtcNow() - std::chrono::system_clock::now();
  EXPECT_LT(std::chrono::abs(gap), 1s);
}

TEST(Device, ManualClockGivesExactlyTheTimeSetWithSubSecondTicks) {
  Engine engine;
  // 2023-11-15 12:00:00.5 UTC
  const UtcTime noonAndAHalf = UtcTime{1'700'049'600s} + Ticks{5'000'000};
  auto& clock = engine.Service<Device>().UseClock(std::make_unique<ManualClock>(noonAndAHalf));
  EXPECT_EQ(engine.Service<Device>().UtcNow(), noonAndAHalf);
  EXPECT_EQ(engine.Service<Device>().UtcNow().time_since_epoch().count(), 17'000'496'005'000'000LL);
  clock.Advance(Ticks{1});
  EXPECT_EQ(engine.Service<Device>().UtcNow(), noonAndAHalf + Ticks{1});
  clock.Set(UtcTime{});
  EXPECT_EQ(engine.Service<Device>().UtcNow().time_since_epoch().count(), 0);
}

TEST(Device, ReachabilityComesFromTheInstalledProvider) {
  Engine engine;
  auto& fixed = engine.Service<Device>().UseReachability(
      std::make_unique<FixedReachability>(NetworkReachability::NotReachable));
  for (NetworkReachability r : {NetworkReachability::ReachableViaCarrierDataNetwork,
                                NetworkReachability::ReachableViaLocalAreaNetwork, NetworkReachability::NotReachable}) {
    fixed.Set(r);
    EXPECT_EQ(engine.Service<Device>().internetReachability(), r);
  }
}
