/*
 * Checks how the warehouse catalogue is loaded, looked up, saved and read back, without the shop
 * scene or its dialog. The manager tests build a Game over a small catalogue and compare what the
 * manager then holds. Where a save matters, a first Game or a raw SQL write fills a temporary
 * database, and a Game opened on the same path shows what loading made of it. Log lines are
 * collected from before the store opens, so a complaint about the record is seen too. The last two
 * tests need no manager: they cover the JSON form and the catalogue in the game's content.
 */
#include "warehouse/WarehouseManager.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameTypes.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

using platform::SceneObject;

namespace {

// The unlock price is fixed at 100, so a test that needs another one sets it afterwards.
CommodityData Entry(CommodityType type, int unitPrice, bool unlock = true, const std::string& title = "Item") {
  return {title, type, unitPrice, unlock, 100};
}

/// A fresh save file path in the temporary folder (its companions removed).
std::string TempSave(const std::string& name) {
  // The process id keeps test runs going on at the same time apart. Within one process the same
  // name gives the same path, so a second call clears what the first one left.
  const auto p = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".db");
  // An old write-ahead log beside a new database could be taken as part of it. Removing a file
  // that does not exist is no error, so a first run passes as well.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(p.string() + suffix);
  return p.string();
}

/// Writes `text` as the stored value of "WarehouseData", as a damaged or foreign program would.
void PutRaw(const std::string& path, const std::string& text) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The table has to be made here, because the file is written before any Game has opened it.
  sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)", nullptr, nullptr, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES('WarehouseData', ?1)", -1, &statement, nullptr);
  // Binding stores the text exactly as given, so the quotes in the JSON need no escaping.
  sqlite3_bind_text(statement, 1, text.c_str(), -1, SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
  // A connection with an unfinalized statement refuses to close, so this comes before
  // sqlite3_close.
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

/// One game with a warehouse manager over `asset`, its save store at `savePath` (in memory when empty).
class Game {
 public:
  explicit Game(const WarehouseData& asset, const std::string& savePath = "") {
    // Listening starts before the store opens and the manager exists, so that messages from
    // loading are caught.
    logId_ = platform::Log::AddListener([this](std::string_view line) { log.emplace_back(line); });
    if (!savePath.empty()) engine.OpenSaveStore(savePath);
    auto object = std::make_unique<SceneObject>("WarehouseManager");
    auto& w = object->AddComponent<WarehouseManager>();
    // The manager gets its own copy of the asset, so the argument may be a temporary such as
    // FiveKinds().
    w.warehouseData = platform::AssetRef<WarehouseData>(std::make_shared<const WarehouseData>(asset));
    // The pointer stays valid after the move below, which hands over ownership without moving the
    // object itself.
    manager = &w;
    scene.AddRoot(std::move(object));
  }
  // Members are destroyed in reverse order, `log` before `engine`. Without this removal, a line
  // logged while the engine shuts down would be added to a destroyed vector.
  ~Game() { platform::Log::RemoveListener(logId_); }

  // Must stay declared before `scene`, whose initializer uses it.
  platform::Engine engine;
  platform::Scene& scene = engine.scenes.CreateScene("Test");
  WarehouseManager* manager = nullptr;
  std::vector<std::string> log;

 private:
  int logId_ = 0;
};

WarehouseData TwoKinds() {
  return {{Entry(CommodityType::PHONE, 15, true, "Phone"), Entry(CommodityType::LAPTOP, 40, false, "Laptop")}};
}

/// A catalogue of every kind, as the content and the save hold one.
WarehouseData FiveKinds() {
  return {{Entry(CommodityType::PHONE, 15, true, "Phone"), Entry(CommodityType::IPAD, 25, false, "Tablet"),
           Entry(CommodityType::LAPTOP, 40, false, "Laptop"), Entry(CommodityType::MONITOR, 60, false, "Monitor"),
           Entry(CommodityType::SDGTV, 90, false, "Television")}};
}

/// The JSON text of FiveKinds, every kind unlocked, with `edit` applied.
std::string StoredFiveKinds(const std::function<void(nlohmann::json&)>& edit) {
  nlohmann::json j = FiveKinds().ToJson();
  // The asset has only phones unlocked. A bad record that was accepted after all would therefore
  // differ from the fallback and fail the comparison.
  for (auto& entry : j["commodityData"]) entry["unlock"] = true;
  edit(j);
  return j.dump();
}

}  // namespace

TEST(WarehouseManager, AFreshStartUsesAnIndependentCopyOfTheAsset) {
  Game game(TwoKinds());
  EXPECT_EQ(game.manager->WareHouseData(), TwoKinds());
  // The lookup returns a reference into the manager's catalogue, so this write would show in the
  // asset if the two shared their entries.
  game.manager->InquireCommodityDataForCommodityType(CommodityType::LAPTOP).unlock = true;
  EXPECT_FALSE(game.manager->warehouseData->commodityData[1].unlock);  // the asset itself is never changed
}

TEST(WarehouseManager, LookupsAnswerFromTheFirstEntryOfAKind) {
  WarehouseData twice{{Entry(CommodityType::PHONE, 15, true, "First"), Entry(CommodityType::PHONE, 99, false, "Second")}};
  Game game(twice);
  EXPECT_EQ(game.manager->GetCommodityPriceForCommodityType(CommodityType::PHONE), 15);
  EXPECT_EQ(game.manager->InquireCommodityDataForCommodityType(CommodityType::PHONE).title, "First");
}

TEST(WarehouseManager, LookupsOfAnUnlistedKindFailWithTheirMessages) {
  Game game(TwoKinds());
  for (CommodityType kind : {CommodityType::NONE, CommodityType::IPAD, CommodityType::SDGTV}) {
    SCOPED_TRACE(int(kind));
    try {
      game.manager->InquireCommodityDataForCommodityType(kind);
      // This records a failure without throwing, so the second lookup is still tried.
      ADD_FAILURE() << "no exception";
    } catch (const platform::ContentError& e) {
      EXPECT_STREQ(e.what(), "查询异常,查询不到该商品数据");
    }
    try {
      game.manager->GetCommodityPriceForCommodityType(kind);
      ADD_FAILURE() << "no exception";
    } catch (const platform::ContentError& e) {
      EXPECT_STREQ(e.what(), "未查询到该商品的价格");
    }
  }
}

TEST(WarehouseManager, AStoredCatalogueReplacesTheAssetEntirely) {
  const std::string path = TempSave("warehouse-replace");
  {
    // The inner block destroys this Game, and its engine with it, before the second one opens the
    // same file.
    Game game(FiveKinds(), path);
    game.manager->InquireCommodityDataForCommodityType(CommodityType::LAPTOP).unlock = true;
    game.manager->SaveWarehouseData();
  }
  // Three entries each differ in another field, so a load that merged any of these from the asset
  // would show. The expected result is the old catalogue with only the laptop's unlock changed.
  WarehouseData changed = FiveKinds();
  changed.commodityData[0].unitPrice = 500;
  changed.commodityData[3].title = "Screen";
  changed.commodityData[4].price = 7;
  Game game(changed, path);
  WarehouseData expected = FiveKinds();
  expected.commodityData[2].unlock = true;
  EXPECT_EQ(game.manager->WareHouseData(), expected);
  EXPECT_EQ(game.manager->GetCommodityPriceForCommodityType(CommodityType::PHONE), 15);
  // The message is built only when the check fails, that is when the log has a line, so front() is
  // never called on an empty vector.
  EXPECT_TRUE(game.log.empty()) << game.log.front();
}

TEST(WarehouseManager, ADamagedRecordFallsBackToTheAssetAndNamesTheKey) {
  using json = nlohmann::json;
  // Entries count from 0 and kinds from 1. Erasing entry 3 thus reports kind 4 as missing, and an
  // empty list reports kind 1, the first one absent. Giving entry 4 kind 2 repeats entry 1 and
  // also leaves kind 5 out, yet the repeat is what gets reported. 3000000000 is above 2147483647,
  // the largest signed 32-bit value.
  const struct {
    const char* name;
    std::string stored;
    const char* why;
  } cases[] = {
      {"not JSON", "{\"commodityData\": [{", "is not valid JSON"},
      {"not an object", "[1, 2]", "is not an object"},
      {"no list", "{\"other\": []}", "has no list \"commodityData\""},
      {"a price of the wrong type", StoredFiveKinds([](json& j) { j["commodityData"][0]["unitPrice"] = "15"; }),
       "has an entry 0 that has no 32-bit \"unitPrice\""},
      {"a price beyond 32 bits", StoredFiveKinds([](json& j) { j["commodityData"][1]["price"] = 3000000000; }),
       "has an entry 1 that has no 32-bit \"price\""},
      {"unlock not a boolean", StoredFiveKinds([](json& j) { j["commodityData"][2]["unlock"] = 1; }),
       "has an entry 2 that has no boolean \"unlock\""},
      {"a missing title", StoredFiveKinds([](json& j) { j["commodityData"][0].erase("title"); }),
       "has an entry 0 that has no text \"title\""},
      {"a kind out of range", StoredFiveKinds([](json& j) { j["commodityData"][4]["type"] = 9; }),
       "has an entry 4 that has a \"type\" that is not a product kind"},
      {"the unset kind", StoredFiveKinds([](json& j) { j["commodityData"][0]["type"] = 0; }),
       "has an entry 0 that has a \"type\" that is not a product kind"},
      {"a negative unit price", StoredFiveKinds([](json& j) { j["commodityData"][0]["unitPrice"] = -15; }),
       "has an entry 0 that has a negative \"unitPrice\""},
      {"a negative price", StoredFiveKinds([](json& j) { j["commodityData"][3]["price"] = -50; }),
       "has an entry 3 that has a negative \"price\""},
      {"four entries", StoredFiveKinds([](json& j) { j["commodityData"].erase(3); }),
       "has no entry of product kind 4 in \"commodityData\""},
      {"no entries", StoredFiveKinds([](json& j) { j["commodityData"] = json::array(); }),
       "has no entry of product kind 1 in \"commodityData\""},
      {"a kind listed twice", StoredFiveKinds([](json& j) { j["commodityData"][4]["type"] = 2; }),
       "lists product kind 2 twice in \"commodityData\" (entries 1 and 4)"},
      {"a sixth entry repeating a kind",
       StoredFiveKinds([](json& j) { j["commodityData"].push_back(j["commodityData"][0]); }),
       "lists product kind 1 twice in \"commodityData\" (entries 0 and 5)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = TempSave("warehouse-damaged");
    PutRaw(path, c.stored);
    Game game(FiveKinds(), path);
    EXPECT_EQ(game.manager->WareHouseData(), FiveKinds());
    // Exactly one line is expected, and the check must stop the test because log[0] is read next.
    ASSERT_EQ(game.log.size(), 1u);
    EXPECT_EQ(game.log[0], std::string("SAVE: record \"WarehouseData\" ") + c.why +
                               "; kept aside as \"WarehouseData.unreadable\"; using the default");
  }
}

TEST(WarehouseData, RoundTripsThroughItsJsonForm) {
  const WarehouseData data = FiveKinds();
  std::string why;
  const auto back = WarehouseData::FromJson(data.ToJson(), why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(*back, data);
  // Comparing the whole object also catches an extra or missing key, and shows that the kind is
  // stored as a number, 3 for the laptop.
  EXPECT_EQ(data.ToJson()["commodityData"][2],
            nlohmann::json({{"title", "Laptop"}, {"type", 3}, {"unitPrice", 40}, {"unlock", false}, {"price", 100}}));
}

TEST(WarehouseData, TheContentCatalogueListsTheFiveKindsWithPhonesOpenAndRisingPrices) {
  RegisterGameTypes();
  platform::Engine engine;
  const auto catalogue = engine.content.Asset<WarehouseData>("WarehouseData");
  // Ends the test on a wrong size, since the loop indexes five entries.
  ASSERT_EQ(catalogue->commodityData.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    const CommodityData& entry = catalogue->commodityData[size_t(k)];
    SCOPED_TRACE(entry.title);
    // Ties position to kind: entry 0 holds kind 1 and entry 4 holds kind 5.
    EXPECT_EQ(entry.type, CommodityType(k + 1));
    EXPECT_EQ(entry.unlock, k == 0);
    if (k > 0) {
      EXPECT_GT(entry.unitPrice, catalogue->commodityData[size_t(k - 1)].unitPrice);
      EXPECT_GT(entry.price, catalogue->commodityData[size_t(k - 1)].price);
    }
  }
  // The loop only compares neighbours, so this range is what anchors the whole rising scale.
  EXPECT_GE(catalogue->commodityData[0].unitPrice, 10);
  EXPECT_LE(catalogue->commodityData[0].unitPrice, 20);
}
