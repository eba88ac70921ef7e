/*
 * Checks that a signal calls its listeners in connection order and leaves out those destroyed or
 * disconnected, even when slots change it during an emission. It also checks that a throwing slot
 * ends the emission without breaking the signal. The slots write to captured locals, which the
 * expectations then read.
 */
#include "platform/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using platform::Referable;
using platform::Signal;

TEST(Signal, CallsTheLiveListenersInConnectionOrderAndNeverOneThatIsGone) {
  Signal<int> changed;
  std::vector<int> calls;
  auto first = std::make_unique<Referable>();
  Referable second;
  changed.Connect(*first, [&](int v) { calls.push_back(10 + v); });
  changed.Connect(second, [&](int v) { calls.push_back(20 + v); });
  changed.Emit(1);
  first.reset();
  changed.Emit(2);
  EXPECT_EQ(calls, (std::vector<int>{11, 21, 22}));
  // The destroyed listener's slot is no longer counted, though nothing disconnected it.
  EXPECT_EQ(changed.SlotCount(), 1u);
  changed.Disconnect(second);
  changed.Emit(3);
  EXPECT_EQ(calls.size(), 3u);
}

TEST(Signal, ASlotMayConnectDisconnectOrEmitAgainWhileItIsCalled) {
  Signal<> fired;
  Referable a, b, late;
  int aCalls = 0, bCalls = 0, lateCalls = 0, depth = 0;
  fired.Connect(a, [&] {
    ++aCalls;
    fired.Disconnect(b);  // b is skipped from now on, even in this emission
    fired.Connect(late, [&] { ++lateCalls; });
    if (depth++ == 0) fired.Emit();  // nested: walks the same list by index
  });
  fired.Connect(b, [&] { ++bCalls; });
  fired.Emit();
  // One call comes from the outer emission and one from the nested; depth is 1 by then, so nesting
  // stops there.
  EXPECT_EQ(aCalls, 2);
  EXPECT_EQ(bCalls, 0);
  EXPECT_EQ(lateCalls, 1) << "connected during the outer emission: only the nested one, begun after, calls it";
  // This emission connects a third late slot too, but calls only the earlier two: 1 + 2 = 3.
  fired.Emit();
  EXPECT_EQ(lateCalls, 3) << "both slots connected so far";
}

TEST(Signal, AnExceptionFromASlotReachesTheEmitterAndLeavesTheSignalUsable) {
  Signal<> fired;
  Referable thrower, other;
  bool otherCalled = false;
  fired.Connect(thrower, [] { throw std::runtime_error("broken content"); });
  fired.Connect(other, [&] { otherCalled = true; });
  EXPECT_THROW(fired.Emit(), std::runtime_error);
  EXPECT_FALSE(otherCalled) << "the emission ends at the exception";
  fired.Disconnect(thrower);
  fired.Emit();
  EXPECT_TRUE(otherCalled);
}

}  // namespace
