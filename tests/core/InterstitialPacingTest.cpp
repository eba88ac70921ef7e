/*
 * Tests the rule that decides whether an interstitial ad may start. Each case takes a moment at
 * which the ad is due and changes at most one thing, so a failure points at one condition.
 */
#include "core/InterstitialPacing.h"

#include <gtest/gtest.h>

#include <functional>

TEST(InterstitialDue, StartsOnlyAfterAMinuteAtADragWithNothingOnTheScreenToCutInto) {
  // Fields not set here keep their defaults, which must not block the ad, or the unchanged first
  // case would fail.
  auto due = [] {
    InterstitialMoment m;
    m.sinceAd = 60.f;
    m.dragging = true;
    m.loaded = true;
    return m;
  };
  // Both time limits are inclusive: 60 s and 5 s pass, 59.9 s and 4.9 s do not.
  struct Case {
    const char* name;
    std::function<void(InterstitialMoment&)> change;
    bool expected;
  } cases[] = {
      {"a minute after the last ad, at a drag, loaded", [](InterstitialMoment&) {}, true},
      {"less than a minute since the last ad", [](InterstitialMoment& m) { m.sinceAd = 59.9f; }, false},
      {"no drag", [](InterstitialMoment& m) { m.dragging = false; }, false},
      {"nothing loaded", [](InterstitialMoment& m) { m.loaded = false; }, false},
      {"a dialog open", [](InterstitialMoment& m) { m.dialog = true; }, false},
      {"a dialog closed 4.9 s ago", [](InterstitialMoment& m) { m.sinceDialog = 4.9f; }, false},
      {"a dialog closed 5 s ago", [](InterstitialMoment& m) { m.sinceDialog = 5.f; }, true},
      {"the showcase camera presenting", [](InterstitialMoment& m) { m.showcase = true; }, false},
      {"the first-game hand showing", [](InterstitialMoment& m) { m.guideHand = true; }, false},
      {"long overdue", [](InterstitialMoment& m) { m.sinceAd = 600.f; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InterstitialMoment m = due();
    c.change(m);
    EXPECT_EQ(InterstitialDue(m), c.expected);
  }
}
