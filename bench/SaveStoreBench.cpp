#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/SaveStore.h"

namespace {

// A fresh folder under /tmp holding one save file, removed with its journal when the run ends.
class SaveFolder {
 public:
  SaveFolder() {
    char pattern[] = "/tmp/shopkeeper-save-bench-XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  ~SaveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  SaveFolder(const SaveFolder&) = delete;
  SaveFolder& operator=(const SaveFolder&) = delete;

  std::string file() const { return (folder_ / "save.db").string(); }

 private:
  std::filesystem::path folder_;
};

// About 200 bytes once encoded, the size of a shop layout or a waiter roster.
nlohmann::json SmallRecord(int serial) {
  return {{"serial", serial},
          {"unlocked", {true, true, false, false, true}},
          {"levels", {3, 1, 4, 1, 5, 9, 2, 6}},
          {"counters", {{{"kind", 1}, {"stock", 12}}, {{"kind", 3}, {"stock", 4}}, {{"kind", 5}, {"stock", 0}}}},
          {"lastSignIn", "2026-12-22T21:55:00Z"},
          {"note", "waiter roster for the second floor"}};
}

void SaveStoreSaveInt(benchmark::State& state) {
  SaveFolder folder;
  platform::SaveStore store(folder.file());
  int gold = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store.SaveInt("GoldCoinNum", ++gold));
}
BENCHMARK(SaveStoreSaveInt);

void SaveStoreSaveRecord(benchmark::State& state) {
  SaveFolder folder;
  platform::SaveStore store(folder.file());
  nlohmann::json record = SmallRecord(0);
  state.counters["bytes"] = double(record.dump().size());
  int serial = 0;
  for (auto _ : state) {
    record["serial"] = ++serial;
    benchmark::DoNotOptimize(store.SaveRecord("WaiterData", record));
  }
}
BENCHMARK(SaveStoreSaveRecord);

void SaveStoreLoadInt(benchmark::State& state) {
  SaveFolder folder;
  platform::SaveStore store(folder.file());
  store.SaveInt("GoldCoinNum", 12345);
  for (auto _ : state) benchmark::DoNotOptimize(store.LoadInt("GoldCoinNum", 0));
}
BENCHMARK(SaveStoreLoadInt);

}  // namespace
