/*
 * Runs a fresh engine for one frame and checks its count.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"

TEST(Engine, RunsFrames) {
  platform::Engine engine;
  engine.Frame(0.5f);
  EXPECT_EQ(engine.time.frameCount, 1);
}
