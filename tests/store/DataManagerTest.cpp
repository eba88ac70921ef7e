/*
 * Checks how the layout of a shop is saved and how it is restored when the store opens. Layout
 * builds the same small shop each time, optionally with a save record put in place first, so a
 * test can compare content values with loaded ones. Entries are matched to buildings by their
 * position within the area, counter and decoration groups. Records that are damaged wholly or in
 * part are copied aside under a second key, and the tests check both the log line and what each
 * building falls back to.
 */
#include "store/DataManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "StoreFixture.h"
#include "platform/ContentError.h"
#include "platform/Log.h"

using namespace storetest;

namespace {

/// A shop of two areas, one counter with two points and two decorations, all in their content states.
struct Layout : Store {
  // A given record is written before Open(), because that is when the layout is loaded; written
  // later it would have no effect on these buildings.
  explicit Layout(const std::string& savePath, const nlohmann::json* stored = nullptr) {
    SetUpGame(savePath);
    if (stored) engine.saveStore().SaveRecord("0", *stored);
    MakeShop();
    hall = &Add<AreaController>(*areas, "Hall", BuildingStates::NeedGold, 0);
    wing = &Add<AreaController>(*areas, "Wing", BuildingStates::NotShow, 150);
    counter = &Add<CounterController>(*counters, "Counter", BuildingStates::NotShow, 60);
    AddPoints(counter->gameObject(), 2);
    plant = &Add(*decorates, "Plant", BuildingStates::NotShow, 30);
    lamp = &Add(*decorates, "Lamp", BuildingStates::NotShow, 40);
    // These links are what the hall opens when it is shown: the wing, the counter and the plant.
    // The lamp is linked to nothing, so it shows that unrelated buildings stay hidden.
    hall->nextAreas = {platform::Ref<SceneObject>(&wing->gameObject())};
    hall->counters = {platform::Ref<CounterController>(counter)};
    hall->decorar = {platform::Ref<BuildingController>(plant)};
    Open();
  }

  AreaController *hall, *wing;
  CounterController* counter;
  BuildingController *plant, *lamp;
};

// The id is 0 in each entry made here, yet the entries reach different buildings, so loading
// cannot depend on it.
nlohmann::json Entry(int states, int cost) { return {{"id", 0}, {"states", states}, {"requiredCost", cost}}; }

}  // namespace

TEST(DataManager, FirstRunKeepsTheContentAndWritesNothing) {
  Layout s(TempSave("layout-first"));
  EXPECT_EQ(s.hall->States(), BuildingStates::NeedGold);
  EXPECT_EQ(s.wing->RequireCost(), 150);
  s.RunSeconds(1.0);
  // Opening and running the store must not create a record, or content values would be frozen into
  // the save before the player had changed anything.
  EXPECT_FALSE(s.engine.saveStore().Has("0"));
}

TEST(DataManager, ARestartRestoresTheLayoutWithoutAnimationAndRepublishesThePoints) {
  const std::string path = TempSave("layout-restart");
  {
    // The inner scope destroys the first store before the second one opens the same save file.
    Layout s(path);
    s.hall->Show();
    s.counter->Show();
    // The balance limits the payments: 100 / 30 = 3 gold each, not the 5 that the full price of
    // 150 would give. Five of them lower the price to 135.
    s.SetBalance(100);
    s.StepOn(*s.wing);
    s.Run(36 + 4 * 4 + 2);  // five payments of 3, then the shop keeper leaves
    s.StepOff();
    s.Run(2);
    ASSERT_EQ(s.wing->RequireCost(), 135);
  }
  Layout s(path);
  EXPECT_EQ(s.hall->States(), BuildingStates::Show);
  // A building restored as shown is at full scale as soon as the store is open, while one bought
  // in play would start from zero.
  EXPECT_EQ(s.hall->mode->transform().localScale().x, 1.f);  // no pop-in
  EXPECT_EQ(s.wing->States(), BuildingStates::NeedGold);
  EXPECT_TRUE(s.wing->canvas->activeSelf());
  EXPECT_EQ(s.wing->canvas->transform().localScale().x, 0.01f);
  EXPECT_EQ(s.wing->goldText->text, "135");
  EXPECT_EQ(s.counter->States(), BuildingStates::Show);
  // Points are not read back from a saved list of places: a counter restored as shown offers both
  // of its points again, free.
  EXPECT_EQ(s.counter->Location().FreeCount(), 2);
  EXPECT_EQ(s.plant->States(), BuildingStates::NeedGold);
  EXPECT_EQ(s.lamp->States(), BuildingStates::NotShow);
}

TEST(DataManager, RecordsThatDoNotMatchTheGroupsLoadByPosition) {
  // Position 0 is the hall or the plant and position 1 the wing or the lamp. In the second case
  // the wing takes state 1 and price 99 from entry 1. In the last case the empty area list makes
  // the loader ignore the counter and decoration entries too, so the plant stays hidden despite
  // its stored state 2.
  struct Case {
    const char* what;
    nlohmann::json record;
    BuildingStates hall, wing, plant, lamp;
    int wingCost;
  } cases[] = {
      {"shorter lists: the rest keeps its content values",
       {{"areaData", {Entry(2, 0)}}, {"counterData", nlohmann::json::array()}, {"decorateData", {Entry(2, 0)}}},
       BuildingStates::Show, BuildingStates::NotShow, BuildingStates::Show, BuildingStates::NotShow, 150},
      {"longer lists: the extra entries are ignored",
       {{"areaData", {Entry(2, 0), Entry(1, 99), Entry(2, 0)}},
        {"counterData", {Entry(0, 60), Entry(2, 0)}},
        {"decorateData", {Entry(1, 30), Entry(1, 40), Entry(2, 0)}}},
       BuildingStates::Show, BuildingStates::NeedGold, BuildingStates::NeedGold, BuildingStates::NeedGold, 99},
      {"empty areaData: as if nothing were stored",
       {{"areaData", nlohmann::json::array()}, {"counterData", {Entry(2, 0)}}, {"decorateData", {Entry(2, 0)}}},
       BuildingStates::NeedGold, BuildingStates::NotShow, BuildingStates::NotShow, BuildingStates::NotShow, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Layout s("", &c.record);
    EXPECT_EQ(s.hall->States(), c.hall);
    EXPECT_EQ(s.wing->States(), c.wing);
    EXPECT_EQ(s.wing->RequireCost(), c.wingCost);
    EXPECT_EQ(s.plant->States(), c.plant);
    EXPECT_EQ(s.lamp->States(), c.lamp);
  }
}

TEST(DataManager, ARecordThatIsNoLayoutIsReportedKeptAsideAndTreatedAsAbsent) {
  for (const nlohmann::json& record : {nlohmann::json("a text"), nlohmann::json::array({1, 2})}) {
    SCOPED_TRACE(record.dump());
    std::vector<std::string> lines;
    // The listener must be added before the store is built, since the report is made while it
    // opens.
    const int id = platform::Log::AddListener([&](std::string_view l) { lines.emplace_back(l); });
    Layout s("", &record);
    platform::Log::RemoveListener(id);
    EXPECT_EQ(s.hall->States(), BuildingStates::NeedGold);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "SAVE: record \"0\" is not an object; kept aside as \"0.unreadable\"; using the default");
  }
}

// One bad entry costs that building its saved state, not the whole shop (nor, at the next save, the copy).
TEST(DataManager, OfAPartlyUnreadableRecordTheReadableEntriesLoadAndTheRecordIsKeptAside) {
  const nlohmann::json bad[] = {
      Entry(7, 0),                                      // not a building state
      Entry(1, -20),                                    // a negative price
      {{"states", 2}},                                  // no price
      {{"states", 2}, {"requiredCost", 5000000000LL}},  // a price beyond 32 bits
      "a text",
  };
  for (const nlohmann::json& entry : bad) {
    SCOPED_TRACE(entry.dump());
    // The bad entry stands in the middle group, with good ones before and after it, so the checks
    // on the wing and the lamp prove that loading goes on past it.
    const nlohmann::json record = {{"areaData", {Entry(2, 0), Entry(1, 90)}},
                                   {"counterData", {entry}},
                                   {"decorateData", {Entry(1, 30), Entry(2, 0)}}};
    std::vector<std::string> lines;
    const int id = platform::Log::AddListener([&](std::string_view l) { lines.emplace_back(l); });
    Layout s("", &record);
    platform::Log::RemoveListener(id);
    EXPECT_EQ(s.hall->States(), BuildingStates::Show);
    EXPECT_EQ(s.wing->RequireCost(), 90);
    EXPECT_EQ(s.lamp->States(), BuildingStates::Show);
    EXPECT_EQ(s.counter->States(), BuildingStates::NotShow) << "the unreadable entry's building keeps the content's";
    EXPECT_EQ(s.counter->RequireCost(), 60);
    ASSERT_FALSE(lines.empty());
    // rfind with position 0 can match at the start alone, so this tests that the line begins with
    // the text.
    EXPECT_EQ(lines[0].rfind("SAVE: record \"0\" \"counterData\" entry 0 ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("; kept aside as \"0.unreadable\"; its other buildings are loaded"), std::string::npos)
        << lines[0];
    s.data->SaveShopData(*s.shop);
    // The save above replaces record "0" with the current layout; the copy must still hold the
    // original, bad entry included.
    EXPECT_EQ(s.engine.saveStore().LoadRecord("0.unreadable", nullptr), record);
  }
}

TEST(DataManager, SavesEveryBuildingOfTheShopUnderItsPosition) {
  Layout s("");
  // The price is changed directly in the field, so the 33 found at position 1 below can have come
  // from no purchase.
  s.lamp->requiredCost = 33;
  s.data->SaveShopData(*s.shop);
  const auto saved = s.engine.saveStore().LoadRecord("0", nullptr);
  ASSERT_EQ(saved["areaData"].size(), 2u);
  ASSERT_EQ(saved["counterData"].size(), 1u);
  ASSERT_EQ(saved["decorateData"].size(), 2u);
  EXPECT_EQ(saved["areaData"][0]["id"], s.hall->gameObject().instanceId());
  EXPECT_EQ(saved["areaData"][1]["states"], 0);
  EXPECT_EQ(saved["decorateData"][1]["requiredCost"], 33);

  SceneObject& second = s.shops->CreateChild("Second");
  for (const char* g : DataManager::GroupNames) second.CreateChild(g);
  // The key is the shop's position among its siblings: the first shop is "0" and this one "1". An
  // object outside that parent has no position, so asking for its key throws.
  EXPECT_EQ(s.data->ShopKey(second), "1");
  SceneObject loose("Loose");
  EXPECT_THROW(s.data->ShopKey(loose), platform::ContentError);
}
