#pragma once
// A run of the game reduced to what the daily engagement needs: an engine on a save file with the device clock set
// by the test, a game manager holding the balance, and the managers of the daily tasks and the sign-in added on
// demand. Several runs on one save file in a row play the same player's days.
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameManager.h"
#include "engagement/DailyTaskManager.h"
#include "engagement/SignInManager.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace fixture {

// 2023-11-15 12:00:00 UTC, 20:00 on the UTC+8 clock.
inline constexpr std::int64_t kNoonUtc = 1'700'049'600;
// The next UTC+8 day begins at 16:00 UTC.
inline constexpr std::int64_t kNextDay = 1'700'064'000;
inline constexpr std::int64_t kDay = 86'400;

/// A save file path in the temporary folder, removed (with its companions) when made and when destroyed.
class SaveFile {
 public:
  explicit SaveFile(const std::string& name)
      : path((std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".db")).string()) {
    Remove();
  }
  ~SaveFile() { Remove(); }
  void Remove() const {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
  }
  const std::string path;
};

/// Stores `text` as the value under `key`, as a damaged or foreign program would.
inline void PutRaw(const std::string& path, const std::string& key, const std::string& text) {
  platform::SaveStore(path).SaveInt("GoldCoinNum", 0);  // the table exists
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* put = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &put, nullptr);
  sqlite3_bind_text(put, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(put, 2, text.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_step(put);
  sqlite3_finalize(put);
  sqlite3_close(db);
}

/// The value stored under `key`, exactly as stored ("" when absent).
inline std::string RawValue(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* get = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &get, nullptr);
  sqlite3_bind_text(get, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  std::string value;
  if (sqlite3_step(get) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(get, 0));
  sqlite3_finalize(get);
  sqlite3_close(db);
  return value;
}

/// A task of the pool.
inline DailyTaskItem Task(DailyTaskType type, int target, int reward = 10) {
  DailyTaskItem task;
  task.type = type;
  task.targetNum = target;
  task.rewardNum = reward;
  return task;
}

/// A seven-day cycle paying 100, 200, ... 700.
inline SignInData SevenDays() {
  SignInData cycle;
  for (int d = 1; d <= SignInData::Days; ++d) cycle.data.push_back({"Day " + std::to_string(d), {}, 100 * d, false});
  return cycle;
}

/// One start of the game at Unix second `now`, on the save file `save` (in memory when empty).
class EngagementRun {
 public:
  EngagementRun(const std::string& save, std::int64_t now, unsigned long long seed = 1)
      : engine(Options(seed)),
        clock(engine.Service<platform::Device>().UseClock(
            std::make_unique<platform::ManualClock>(platform::UtcTime(std::chrono::seconds(now))))) {
    logId_ = platform::Log::AddListener([this](std::string_view line) { log.emplace_back(line); });
    if (!save.empty()) engine.OpenSaveStore(save);
    auto object = std::make_unique<platform::SceneObject>("GameManager");
    game = &object->AddComponent<GameManager>();
    scene.AddRoot(std::move(object));
  }
  ~EngagementRun() { platform::Log::RemoveListener(logId_); }
  EngagementRun(const EngagementRun&) = delete;
  EngagementRun& operator=(const EngagementRun&) = delete;

  /// Adds the daily-task manager over `pool`, with a task icon holding the dot "Remind"; its creation step runs.
  DailyTaskManager& AddTasks(const std::vector<DailyTaskItem>& pool) {
    DailyTaskData asset;
    asset.data = pool;
    auto object = std::make_unique<platform::SceneObject>("DailyTaskManager");
    auto& manager = object->AddComponent<DailyTaskManager>();
    manager.taskData = platform::AssetRef<DailyTaskData>(std::make_shared<const DailyTaskData>(asset));
    platform::SceneObject& icon = scene.AddRoot(std::make_unique<platform::SceneObject>("TaskIcon"));
    icon.CreateChild("Remind");
    manager.icon.Reset(&icon);
    scene.AddRoot(std::move(object));
    return manager;
  }

  /// Adds the sign-in manager over `cycle`, with a sign-in icon holding the dot "Remind".
  SignInManager& AddSignIn(const SignInData& cycle = SevenDays()) {
    auto object = std::make_unique<platform::SceneObject>("SignInManager");
    auto& manager = object->AddComponent<SignInManager>();
    manager.signInData = platform::AssetRef<SignInData>(std::make_shared<const SignInData>(cycle));
    manager.bgs = {"day", "day_lit", "last", "last_lit"};
    platform::SceneObject& icon = scene.AddRoot(std::make_unique<platform::SceneObject>("SignInIcon"));
    icon.CreateChild("Remind");
    manager.icon.Reset(&icon);
    scene.AddRoot(std::move(object));
    return manager;
  }

  void Seconds(double seconds) {
    for (long i = 0, n = std::lround(seconds * 60.0); i < n; ++i) engine.Frame(1.f / 60.f);
  }
  int Count(std::string_view line) const {
    int n = 0;
    for (const std::string& l : log) n += l == line;
    return n;
  }

  platform::Engine engine;
  platform::ManualClock& clock;
  platform::Scene& scene = engine.scenes.CreateScene("Test");
  GameManager* game = nullptr;
  std::vector<std::string> log;

 private:
  static platform::EngineOptions Options(unsigned long long seed) {
    platform::EngineOptions options;
    options.seed = seed;
    return options;
  }
  int logId_ = 0;
};

}  // namespace fixture
