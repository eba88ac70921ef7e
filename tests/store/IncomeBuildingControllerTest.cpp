/*
 * Runs an income building in a small store and checks when it drops money, how it splits an amount
 * into piles and where the piles land. Production is timed by counting fixed 1/60 s frames, while
 * the flight and split tests call CreateDropMoney directly and inspect the piles under the store's
 * content object.
 */
#include "store/IncomeBuildingController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "StoreFixture.h"
#include <nlohmann/json.hpp>


using namespace storetest;

namespace {

/// An income building at (10, 0, 10) on shop floor that covers only the half of its drop square with x ≤ 10.
struct Machine : Store {
  explicit Machine(BuildingStates states, bool withFloor = true) {
    SetUpGame();
    // The order matters: MakeShop creates the groups that Add needs, and the building, its
    // progress image and the floor are complete before Open puts the shop in the scene and runs
    // the first frame.
    MakeShop();
    income = &Add<IncomeBuildingController>(*decorates, "Machine", states, 40, {10.f, 0.f, 10.f});
    SceneObject& canvas = income->gameObject().Find("Mode")->CreateChild("ProgressCanvas");
    canvas.CreateChild("ProgressBg").CreateChild("Progress").AddComponent<platform::Image>();
    if (withFloor) {
      auto floor = std::make_unique<SceneObject>("Floor");
      floor->SetLayer(engine.layers.NameToLayer("ShopGround"));
      floor->transform().SetPosition({8.f, -0.1f, 10.f});
      floor->AddComponent<platform::BoxCollider>().size = {4.f, 0.2f, 8.f};  // x 6..10
      scene->AddRoot(std::move(floor));
    }
    Open();
  }

  /// Piles in the loose-object parent, in the order they were first made.
  std::vector<SceneObject*> Piles() const {
    std::vector<SceneObject*> out;
    for (const auto& c : content->children())
      if (c->activeSelf()) out.push_back(c.get());
    return out;
  }

  IncomeBuildingController* income;
};

}  // namespace

TEST(IncomeBuildingController, DropsItsFirstPileFiveSecondsAfterPurchaseThenEveryFive) {
  Machine s(BuildingStates::NeedGold);
  s.RunSeconds(2.0);
  EXPECT_TRUE(s.Piles().empty());  // not producing while offered
  s.income->Show();
  // 299 frames are 4.98 s, just short of the interval; the two frames after them make 301, which
  // leaves one frame of slack for rounding in the summed time.
  s.Run(299);
  EXPECT_TRUE(s.Piles().empty());
  s.Run(2);
  ASSERT_EQ(s.Piles().size(), 1u);
  s.RunSeconds(5.0);
  EXPECT_EQ(s.Piles().size(), 2u);
  EXPECT_EQ(s.Piles()[0]->GetComponent<Price>()->price, 5);
  const auto saved = s.engine.saveStore().LoadRecord("0", nullptr);
  EXPECT_EQ(saved["decorateData"][0]["states"], 2);
}

TEST(IncomeBuildingController, ABuildingBoughtEarlierProducesFromTheStart) {
  Machine s(BuildingStates::Show);
  s.RunSeconds(5.0);
  EXPECT_EQ(s.Piles().size(), 1u);
  EXPECT_NEAR(s.income->incomeProgress->fillAmount(), 0.f, 0.02f);  // each loop refills from empty
  s.RunSeconds(2.5);
  EXPECT_NEAR(s.income->incomeProgress->fillAmount(), 0.5f, 0.02f);
}

TEST(IncomeBuildingController, PilesFlyUpFromTheBuildingAndLandCollectableOnShopFloorWithinReach) {
  Machine s(BuildingStates::Show);
  s.income->CreateDropMoney(40, 20);
  const auto piles = s.Piles();
  ASSERT_EQ(piles.size(), 20u);
  for (SceneObject* pile : piles) {
    EXPECT_EQ(pile->tag(), "AirMoney");
    EXPECT_NEAR(pile->transform().position().y, 1.f, 1e-5f);
  }
  // 0.3 s is 18 frames, and the 19th is slack.
  s.Run(19);  // the flight takes 0.3 s
  for (SceneObject* pile : piles) {
    const Vec3 p = pile->transform().position();
    EXPECT_EQ(pile->tag(), "GroundMoney");
    EXPECT_NEAR(p.y, 0.f, 1e-4f);
    EXPECT_LE(std::abs(p.z - 10.f), 3.5f);
    // The reach is 3.5 either way, so x could run from 6.5 to 13.5, but the floor ends at 10.
    EXPECT_GE(p.x, 6.5f);   // within the drop square
    EXPECT_LE(p.x, 10.f);   // and over the shop floor only
  }
}

TEST(IncomeBuildingController, SplitsTheAmountTheLastPileTakingTheRemainder) {
  struct Case {
    int money, num;
    // 12 in 5 gives 12 / 5 = 2 for four piles and 12 - 8 = 4 for the last; 3 in 4 rounds down to
    // 0, so the last pile holds all 3. A count of zero or less makes no pile.
    std::vector<int> prices;
  } cases[] = {{12, 5, {2, 2, 2, 2, 4}}, {5, 1, {5}}, {3, 4, {0, 0, 0, 3}}, {7, 0, {}}, {7, -2, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.money << " in " << c.num);
    Machine s(BuildingStates::Show);
    s.income->CreateDropMoney(c.money, c.num);
    std::vector<int> prices;
    for (SceneObject* pile : s.Piles()) prices.push_back(pile->GetComponent<Price>()->price);
    EXPECT_EQ(prices, c.prices);
  }
}

TEST(IncomeBuildingController, WithNoShopFloorAroundAPileLandsAtTheBuilding) {
  Machine s(BuildingStates::Show, false);
  const Vec3 spot = s.income->GetMoneyDownPos(s.income->transform());
  EXPECT_EQ(spot, Vec3(10.f, 0.f, 10.f));
}
