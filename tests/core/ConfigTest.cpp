/*
 * Fixes the rules for looking up values per commodity kind, together with the save key names and
 * the tuning constants. CommodityIndex turns a kind into a list position, and PerKindEntry uses
 * that rule to hand out an element, so the tests cover the mapping first and then lists of
 * different lengths.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Config.h"

namespace {

// Makes kinds from raw numbers, including numbers that no enumerator has.
CommodityType Kind(int value) { return static_cast<CommodityType>(value); }

}  // namespace

// Kind n reads entry n - 1 for 1 to 5. Values outside that range fall back to entry 0, and the
// integer limits show that the subtraction does no harm there.
TEST(CommodityIndex, KindsOneToFiveReadTheirOwnEntryAndEverythingElseTheFirst) {
  struct Case {
    int kind;
    size_t index;
  };
  const Case cases[] = {
      {0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4},  // NONE reads PHONE's entry
      {6, 0}, {-1, 0}, {100, 0}, {INT_MIN, 0}, {INT_MAX, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CommodityIndex(Kind(c.kind)), c.index) << "kind " << c.kind;
}

// The index is derived from these numbers, so renumbering a kind would silently make it read
// another kind's entry.
TEST(CommodityIndex, EnumerationValuesAreTheStoredNumbers) {
  EXPECT_EQ(static_cast<int>(CommodityType::NONE), 0);
  EXPECT_EQ(static_cast<int>(CommodityType::PHONE), 1);
  EXPECT_EQ(static_cast<int>(CommodityType::IPAD), 2);
  EXPECT_EQ(static_cast<int>(CommodityType::LAPTOP), 3);
  EXPECT_EQ(static_cast<int>(CommodityType::MONITOR), 4);
  EXPECT_EQ(static_cast<int>(CommodityType::SDGTV), 5);
  static_assert(sizeof(CommodityType) == 4);
}

TEST(PerKindEntry, ReadsTheEntryOfTheKindAndLetsTheCallerWriteIt) {
  std::vector<float> heights = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
  EXPECT_EQ(PerKindEntry(heights, CommodityType::MONITOR), 0.4f);
  EXPECT_EQ(PerKindEntry(heights, CommodityType::NONE), 0.1f);
  EXPECT_EQ(PerKindEntry(heights, Kind(9)), 0.1f);
  // The lookup returns a reference, so the assignment lands in the list itself.
  PerKindEntry(heights, CommodityType::SDGTV) = 2.f;
  EXPECT_EQ(heights[4], 2.f);

  const std::array<std::string, 5> names = {"a", "b", "c", "d", "e"};
  EXPECT_EQ(PerKindEntry(names, CommodityType::IPAD), "b");
}

// The fallback covers unknown kinds, not short lists: MONITOR needs position 3, which a list of
// three lacks. An empty list fails even for NONE, as position 0 is missing too.
TEST(PerKindEntry, AListTooShortForTheKindIsAnOutOfRangeFailure) {
  std::vector<int> three = {1, 2, 3};
  EXPECT_EQ(PerKindEntry(three, CommodityType::LAPTOP), 3);
  EXPECT_THROW(PerKindEntry(three, CommodityType::MONITOR), std::out_of_range);
  EXPECT_THROW(PerKindEntry(three, CommodityType::SDGTV), std::out_of_range);

  std::vector<int> empty;
  EXPECT_THROW(PerKindEntry(empty, CommodityType::NONE), std::out_of_range);
  try {
    // The optional last argument names the list, and the failure message must carry it so that the
    // faulty table can be found.
    PerKindEntry(three, CommodityType::SDGTV, "commodityHeight");
    FAIL() << "no failure";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("commodityHeight"), std::string::npos) << e.what();
  }
}

// Spelled out as literals because records already saved are found by these exact texts; a changed
// key would no longer find them.
TEST(Key, SaveKeysAreTheRecordNames) {
  struct Case {
    const std::string& key;
    const char* text;
  };
  const Case cases[] = {
      {Key::GoldCoinNum, "GoldCoinNum"},     {Key::WarehouseData, "WarehouseData"},
      {Key::SettingMusic, "SettingMusic"},   {Key::SettingSound, "SettingSound"},
      {Key::SettingVibration, "SettingVibration"}, {Key::WaiterData, "WaiterData"},
      {Key::SignInData, "SignInData"},       {Key::TaskData, "TaskData"},
      {Key::FirstGame, "FirstGame"},         {Key::SceneData, "SceneData"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key, c.text);
}

TEST(Config, TuningValuesAndColours) {
  EXPECT_FLOAT_EQ(Config::CommodityHeight, 0.015f);
  EXPECT_FLOAT_EQ(Config::CreateCustomerTime, 5.f);
  EXPECT_EQ(Config::CustomerDropMoneyNum, 4);
  EXPECT_FLOAT_EQ(Config::CustomerDropMoneyScope, 3.5f);
  EXPECT_FLOAT_EQ(Config::UseMoneyCountDownTime, 0.5f);
  EXPECT_EQ(Config::LookAdsGetMoneyNum, 500);
  EXPECT_EQ(Config::IncomeBuildingTime, 5);
  EXPECT_EQ(Config::videoAdsTime, 60);
  EXPECT_EQ(ColorW::Red, platform::Color(0.9245283f, 0.2398541f, 0.2442429f, 1.f));
  EXPECT_EQ(ColorW::White, platform::Color(1.f));
  EXPECT_EQ(ColorsString::Red, "#F35758");
  EXPECT_EQ(ColorsString::Black, "#000000");
}

// The offset is (0, 6, -8.5): 1 + 6 = 7 and 3 - 8.5 = -5.5, with x untouched.
TEST(Config, ShowcaseCameraSitsAboveAndBehindWithNoSidewaysShift) {
  const platform::Vec3 presented{2.f, 1.f, 3.f};
  const platform::Vec3 camera = presented + Config::CommodityCounterCameraOffset;
  EXPECT_EQ(camera, platform::Vec3(2.f, 7.f, -5.5f));
}
