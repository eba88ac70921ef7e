/*
 * Plays the Game scene with the autoplay bot at 60 frames a second and prints the gold and the
 * pool fill once per simulated minute.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "bot/AutoplayBot.h"
#include "core/GameManager.h"
#include "core/GameTypes.h"
#include "core/ObjectPool.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "player/Player.h"

TEST(Scratch, Trace) {
  const char* secs = getenv("SCRATCH");
  // Skipped unless SCRATCH holds the seconds to play: 120 gives 7200 frames, with lines printed at
  // frames 0 and 3600.
  if (!secs) GTEST_SKIP();
  RegisterGameTypes();
  platform::Log::SetQuiet(true);
  platform::Engine engine;
  engine.scenes.LoadScene("Game");
  AutoplayBot bot(engine);
  int frames = int(atof(secs) * 60);
  for (int i = 0; i < frames; ++i) {
    bot.BeforeFrame();
    engine.Frame(1.f / 60.f);
    if (i % 3600 == 0) {
      printf("%6.0f gold %d ", engine.time.time, GameManager::Instance()->GoldCoinNum());
      for (auto& n : ObjectPool::Instance().Names()) printf("%s %zu/%zu ", n.c_str(), ObjectPool::Instance().ActiveCount(n), ObjectPool::Instance().PoolSize(n));
      printf("\n");
    }
  }
}
