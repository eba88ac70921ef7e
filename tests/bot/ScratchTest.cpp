#include <gtest/gtest.h>
#include <cstdio>
#include "bot/AutoplayBot.h"
#include "core/GameManager.h"
#include "core/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "player/Player.h"
#include "player/GestureController.h"

TEST(Scratch, Trace) {
  const char* secs = getenv("SCRATCH");
  if (!secs) GTEST_SKIP();
  RegisterGameTypes();
  platform::Log::SetQuiet(true);
  platform::Engine engine;
  engine.scenes.LoadScene("Game");
  AutoplayBot bot(engine);
  const char* names[] = {"Idle", "Buy", "Serve", "Fetch", "Collect"};
  int frames = int(atof(secs) * 60);
  for (int i = 0; i < frames; ++i) {
    bot.BeforeFrame();
    engine.Frame(1.f / 60.f);
    if (i % 30 == 0 && Player::Instance()) {
      auto p = Player::Instance()->transform().position();
      printf("%6.1f %-8s %-40s pos %6.2f %6.2f gold %d stack %zu stuck %d stick %d\n", engine.time.time, names[int(bot.errand())],
             bot.errandTarget() ? bot.errandTarget()->Path().c_str() : "-", p.x, p.z, GameManager::Instance()->GoldCoinNum(),
             Player::Instance()->commodityList.size(), bot.stuckCount(), GestureController::Instance() ? int(GestureController::Instance()->downType) : -1);
    }
  }
}
