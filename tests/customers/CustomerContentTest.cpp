// The customers as the game loads them: the customer templates, the customer manager and the shop's fixed
// customers in the real "Game" scene, and a minute of play in which the waiter serves them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "core/ObjectPool.h"
#include "customers/Customer.h"
#include "customers/CustomerCreateManager.h"
#include "customers/CustomerTally.h"
#include "customers/ShopController.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "store/CommodityCounter.h"
#include "staff/WaiterManager.h"
#include "store/CounterController.h"
#include "warehouse/WarehouseConsole.h"
#include "warehouse/WarehouseManager.h"
#include "support/FullStore.h"

using platform::SceneObject;

namespace {

constexpr float kFrame = 1.f / 60.f;

class CustomerContentTest : public ::testing::Test {
 protected:
  CustomerContentTest() {
    RegisterGameTypes();
    logId_ = platform::Log::AddListener([this](std::string_view line) { log.emplace_back(line); });
    scene = &engine.scenes.LoadScene("Game");
    engine.Frame(kFrame);
    shop = scene->Find("/World/Shops/Shop1");
    creator = scene->Find("/World/CustomerCreateManager")->GetComponent<CustomerCreateManager>();
  }
  ~CustomerContentTest() override { platform::Log::RemoveListener(logId_); }

  int Logged(std::string_view line) const {
    int n = 0;
    for (const auto& l : log) n += l == line;
    return n;
  }
  int CounterPoints() const { return fullstore::CounterPoints(*shop); }
  /// A fresh game hires nobody: the roster's first waiter joins as if hired before this start.
  void HireTheFirstWaiter() {
    WaiterManager& waiters = WaiterManager::Require();
    waiters.mWaiterData.data.at(0).unlock = true;
    waiters.InitWaiter();
  }

  platform::Engine engine;
  platform::Scene* scene = nullptr;
  SceneObject* shop = nullptr;
  CustomerCreateManager* creator = nullptr;
  std::vector<std::string> log;

 private:
  int logId_ = 0;
};

}  // namespace

TEST_F(CustomerContentTest, EveryCustomerTemplateHasThePartsACustomerNeeds) {
  ASSERT_NE(creator, nullptr);
  ASSERT_EQ(creator->CustomerTemplates().size(), 3u);
  for (const auto& templ : creator->CustomerTemplates()) {
    SCOPED_TRACE(templ->name());
    Customer& c = *ObjectPool::Instance().Spawn(templ.get(), templ->name(), &creator->gameObject())->GetComponent<Customer>();
    EXPECT_TRUE(c.gameObject().CompareTag("Customer"));
    EXPECT_TRUE(c.ai);
    ASSERT_TRUE(c.anim);
    for (const char* p : {"Move", "Browse", "BrowseIndex"}) EXPECT_TRUE(c.anim->HasParameter(p)) << p;
    const platform::Collider* collider = c.gameObject().GetComponent<platform::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->IsBody());  // passing through the entrance trigger is reported
    EXPECT_NE(c.gameObject().Find("Target"), nullptr);
    ASSERT_NE(c.canvas->GetComponent<platform::Canvas>(), nullptr);
    EXPECT_EQ(c.canvas->GetComponent<platform::Canvas>()->renderMode, platform::Canvas::RenderMode::WorldSpace);
    EXPECT_FALSE(c.need->activeSelf());
    EXPECT_FALSE(c.progress->gameObject().activeSelf());
    EXPECT_EQ(c.progress->type, platform::Image::Type::Filled);
  }
}

TEST_F(CustomerContentTest, TheShopStartsWithFixedCustomersAtThreeQuartersOfItsPoints) {
  EXPECT_EQ(Logged("生成固定顾客"), 1);
  ASSERT_NE(shop->GetComponent<ShopController>(), nullptr);
  const auto& tally = engine.Service<CustomerTally>();
  EXPECT_EQ(tally.fixed, CounterPoints() * 3 / 4);
  EXPECT_GT(tally.fixed, 0);
  EXPECT_EQ(tally.spawned, tally.fixed + 1);  // and the first walk-in of the first frame
}

TEST_F(CustomerContentTest, OnlyTheCountersOfUnlockedKindsAreOpenAtAFreshStart) {
  ASSERT_NE(shop->Find("WarehouseConsole")->GetComponent<WarehouseConsole>(), nullptr);
  WarehouseManager& warehouse = *WarehouseManager::Instance();
  for (const auto& child : shop->Find("Commoditys")->children()) {
    SCOPED_TRACE(child->name());
    const CommodityType kind = child->GetComponent<CommodityCounter>()->commodityType;
    EXPECT_EQ(child->activeSelf(), kind == CommodityType::PHONE);
    EXPECT_EQ(child->activeSelf(), warehouse.InquireCommodityDataForCommodityType(kind).unlock);
  }
}

TEST_F(CustomerContentTest, InAMinuteTheWaiterServesCustomersWhoPayAndGoHome) {
  // The shop keeper waits on the doormat, out of reach of the money, so every pile the customers drop stays.
  scene->Find("/Player")->transform().SetPosition({0.f, 0.f, 0.f});
  HireTheFirstWaiter();
  for (int i = 0; i < 60 * 60; ++i) engine.Frame(kFrame);
  const auto& tally = engine.Service<CustomerTally>();
  EXPECT_GE(tally.served, 3);
  EXPECT_EQ(tally.spawned, tally.fixed + 12 + 1);  // one walk-in every 5 s
  EXPECT_GE(int(scene->FindWithTag("GroundMoney").size()), 4 * tally.served - 4);
  // Every point is held by a customer that is on its way to it, waiting or checking; nobody is stuck elsewhere.
  for (const auto& child : shop->Find("Counters")->children())
    for (const auto& entry : child->GetComponent<CounterController>()->Location())
      if (SceneObject* holder = entry.customer.get()) {
        const CustomerStates s = holder->GetComponent<Customer>()->CustomerStates();
        EXPECT_TRUE(s == CustomerStates::GoCounter || s == CustomerStates::WaitingGoods ||
                    s == CustomerStates::CheckTheGoods);
      }
}

TEST_F(CustomerContentTest, InAFullStoreTheWaiterKeepsServingMinuteAfterMinute) {
  // Every area and counter bought and every point taken, as in a busy afternoon: the waiter threads its way past
  // the seated rows to the customers at their far ends.
  fullstore::BuyEverything(*shop);
  HireTheFirstWaiter();
  const auto& tally = engine.Service<CustomerTally>();
  for (int minute = 0; minute < 8; ++minute) {
    const int servedBefore = tally.served;
    for (int second = 0; second < 60; ++second) {
      fullstore::SeatEveryFreePoint(*shop, *creator);
      for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
    }
    EXPECT_GE(tally.served - servedBefore, 3) << "minute " << minute;
  }
}
