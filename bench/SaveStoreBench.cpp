/*
 * Times single integer and record saves and loads through a SaveStore, including saves made while
 * another connection holds the database's write lock. Each benchmark opens its store on a file in
 * its own temporary folder. The folder is declared first, so the store is destroyed before its
 * directory is removed.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>
#include <string>

#include "SaveFolder.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"

namespace {

// About 200 bytes once encoded, the size of a shop layout or a waiter roster.
nlohmann::json SmallRecord(int serial) {
  // In these nested braces, a list made up only of pairs that start with a string becomes an
  // object, and other lists become arrays, so "counters" is an array of three objects.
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
    // Changes the record on every pass, so no save repeats the previous one's content.
    record["serial"] = ++serial;
    benchmark::DoNotOptimize(store.SaveRecord("WaiterData", record));
  }
}
BENCHMARK(SaveStoreSaveRecord);

// Another process holds the write lock: each save gives up after a short wait and keeps its record for later.
void SaveStoreSaveWhileLocked(benchmark::State& state) {
  SaveFolder folder;
  platform::SaveStore store(folder.file());
  store.SaveInt("GoldCoinNum", 0);
  sqlite3* other = nullptr;
  sqlite3_open(folder.file().c_str(), &other);
  // IMMEDIATE takes the write lock now; a plain BEGIN would wait until the first write and leave
  // the store unblocked.
  sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  platform::Log::SetQuiet(true);
  int gold = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store.SaveInt("GoldCoinNum", ++gold));
  platform::Log::SetQuiet(false);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}
BENCHMARK(SaveStoreSaveWhileLocked)->Unit(benchmark::kMillisecond);

void SaveStoreLoadInt(benchmark::State& state) {
  SaveFolder folder;
  platform::SaveStore store(folder.file());
  store.SaveInt("GoldCoinNum", 12345);
  for (auto _ : state) benchmark::DoNotOptimize(store.LoadInt("GoldCoinNum", 0));
}
BENCHMARK(SaveStoreLoadInt);

}  // namespace
