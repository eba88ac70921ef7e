/*
 * Drives the Device service through replaceable sources of time and network state, with a fresh
 * Engine in each test. UseClock and UseReachability take ownership of a source and hand back a
 * reference, so a test can go on altering the installed object. Device then answers from that
 * source, and Jump shifts the clock's answer by an amount that accumulates.
 */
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
  // A tick is 100 ns: 1,700,049,600 s times 10,000,000, plus 5,000,000 for the half second, gives
  // this count.
  EXPECT_EQ(engine.Service<Device>().UtcNow().time_since_epoch().count(), 17'000'496'005'000'000LL);
  clock.Advance(Ticks{1});
  EXPECT_EQ(engine.Service<Device>().UtcNow(), noonAndAHalf + Ticks{1});
  clock.Set(UtcTime{});
  EXPECT_EQ(engine.Service<Device>().UtcNow().time_since_epoch().count(), 0);
}

TEST(Device, StartedClockAdvancesWithItsCounterAndJumpsAddUp) {
  Engine engine;
  const UtcTime start{1'700'064'000s};
  Device& device = engine.Service<Device>();
  device.UseClock(std::make_unique<StartedClock>(start, [&engine] { return engine.time.unscaledTime; }));
  EXPECT_EQ(device.UtcNow(), start);
  for (int i = 0; i < 90; ++i) engine.Frame(1.f / 60.f);
  // Ninety float steps of 1/60 s add up to about 1.5 s, so the sum is rounded to milliseconds
  // before comparing.
  EXPECT_EQ(std::chrono::round<std::chrono::milliseconds>(device.UtcNow() - start), 1500ms);
  device.Jump(std::chrono::hours(24));
  device.Jump(-std::chrono::seconds(1));
  // 86,400 s minus 1 s plus the 1.5 s already run is 86,400.5 s.
  EXPECT_EQ(std::chrono::round<std::chrono::milliseconds>(device.UtcNow() - start), 86'400'500ms);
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
