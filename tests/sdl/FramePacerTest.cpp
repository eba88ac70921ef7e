/*
 * Feeds made-up clock times to a frame pacer and checks how long it asks the caller to sleep. Each
 * RestOfFrame call ends one frame and moves the pacer on to its next period, so the calls in a
 * test build on one another.
 */
#include "platform/sdl/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using platform::sdl::FramePacer;

const FramePacer::Clock::time_point kStart{};

TEST(FramePacer, PacesToTheRefreshRateOrSixtyHertzWhenUnknown) {
  EXPECT_EQ(FramePacer(144, kStart).period(), std::chrono::duration_cast<FramePacer::Clock::duration>(1s / 144.0));
  EXPECT_EQ(FramePacer(0, kStart).period(), std::chrono::duration_cast<FramePacer::Clock::duration>(1s / 60.0));
  EXPECT_EQ(FramePacer(-1, kStart).period(), FramePacer(0, kStart).period());
}

TEST(FramePacer, AQuickFrameSleepsTheRestOfItsPeriod) {
  FramePacer pacer(50, kStart);  // 20 ms a frame
  EXPECT_EQ(pacer.RestOfFrame(kStart + 3ms), 17ms);
}

TEST(FramePacer, AnOvershootingSleepDoesNotSlowThePace) {
  FramePacer pacer(50, kStart);
  ASSERT_EQ(pacer.RestOfFrame(kStart + 5ms), 15ms);
  // The sleep woke 1 ms late and the frame took 5 ms more: the second period still ends at 40 ms.
  EXPECT_EQ(pacer.RestOfFrame(kStart + 26ms), 14ms);
}

TEST(FramePacer, ALateFrameSleepsNothingAndTheNextPeriodStartsAtItsEnd) {
  FramePacer pacer(50, kStart);
  EXPECT_EQ(pacer.RestOfFrame(kStart + 35ms), 0ms);
  // The period starts afresh at 35 ms and so ends at 55 ms, 15 ms after this frame.
  EXPECT_EQ(pacer.RestOfFrame(kStart + 40ms), 15ms) << "no catching up on the frame that was late";
}

TEST(FramePacer, AFrameThatTheSwapAlreadyHeldForNearlyAPeriodSleepsNothing) {
  FramePacer pacer(50, kStart);
  // Only 0.2 ms of the 20 ms are left, too little to be worth a sleep.
  EXPECT_EQ(pacer.RestOfFrame(kStart + 19800us), 0ms) << "a display a little faster than it says, with vsync";
  EXPECT_EQ(pacer.RestOfFrame(kStart + 39600us), 0ms);
}

}  // namespace
