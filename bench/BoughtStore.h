#pragma once
// Headless autoplay as `shopkeeper --headless --autoplay` plays it, and the save it leaves once it has bought the
// whole store, for the benchmarks that start from either.
#include <cmath>
#include <stdexcept>
#include <string>

#include "SaveFolder.h"
#include "bot/AutoplayBot.h"
#include "platform/Engine.h"

namespace bench {

inline constexpr float kFrame = 1.f / 60.f;

/// Plays on the save at `path` until `seconds` of game time have passed, or until everything is bought when
/// `untilAllBought`; returns the game seconds played.
inline double Autoplay(const std::string& path, double seconds, bool untilAllBought = false) {
  platform::Engine engine;
  engine.OpenSaveStore(path);
  engine.scenes.LoadScene("Loading");
  AutoplayBot bot(engine);
  for (long long frame = 0; frame < std::llround(seconds * 60.0); ++frame) {
    if (untilAllBought && bot.allBoughtAt() >= 0) break;
    bot.BeforeFrame();
    engine.Frame(kFrame);
  }
  return engine.time.time;
}

/// A save of the store with everything bought (every building, waiter and kind), made once per process.
inline const SaveFolder& BoughtStore() {
  static const SaveFolder folder;
  static const bool made = [] {
    constexpr double kLongest = 3 * 3600.0;
    if (Autoplay(folder.file(), kLongest, true) >= kLongest) throw std::runtime_error("the bot did not buy the store");
    return true;
  }();
  (void)made;
  return folder;
}

}  // namespace bench
