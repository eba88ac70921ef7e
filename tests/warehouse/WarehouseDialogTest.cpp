// The warehouse dialog in the game's own scene: the rows a console's kinds fill, the price that the balance covers
// or not, an unlock paid through the row's button as a finger taps it, the content errors of a broken console; and
// a process killed right after a hire or an unlock, whose save still agrees on gold and purchase.
#include "warehouse/WarehouseManager.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/HeadlessProcess.h"
#include "bot/TapButton.h"
#include "core/Config.h"
#include "platform/Log.h"
#include "platform/l10n/Localization.h"
#include "platform/l10n/RtlText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "support/ShopGame.h"
#include "warehouse/WarehouseConsole.h"

using platform::SceneObject;
using shoptest::kFrame;
using shoptest::ShopGame;

namespace {

const std::vector<CommodityType> kAllKinds{CommodityType::PHONE, CommodityType::IPAD, CommodityType::LAPTOP,
                                           CommodityType::MONITOR, CommodityType::SDGTV};

/// Opens the warehouse dialog of the shop's console with `gold` in the balance.
void OpenWarehouse(ShopGame& game, int gold, const std::vector<CommodityType>& kinds = kAllKinds) {
  game.SetGold(gold);
  game.ui->ShowWarehouseDialog(kinds, game.Shop());
  game.Run(0.4f);
}

platform::Button& UnlockButton(const ShopGame& game, int row) {
  return *game.WarehouseRow(row).Find("Hire/Upgrade")->GetComponent<platform::Button>();
}

TEST(WarehouseDialog, RowsShowEachKindWithItsPricesAndOnlyPhonesUnlocked) {
  ShopGame game;
  OpenWarehouse(game, 0);
  const WarehouseData& catalogue = WarehouseManager::Instance()->WareHouseData();
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const CommodityData& data = catalogue.commodityData[size_t(i)];
    EXPECT_EQ(game.TextAt(game.WarehouseRow(i), "Money"), "$" + std::to_string(data.unitPrice));
    EXPECT_EQ(game.WarehouseRow(i).Find("Hired")->activeSelf(), i == 0);
    EXPECT_EQ(game.WarehouseRow(i).Find("Hire")->activeSelf(), i != 0);
    if (i > 0) {
      EXPECT_EQ(game.TextAt(game.WarehouseRow(i), "Hire/Upgrade/Text"), "$" + std::to_string(data.price));
      // Rising unlock and unit prices along the catalogue.
      EXPECT_GT(data.price, catalogue.commodityData[size_t(i - 1)].price);
      EXPECT_GT(data.unitPrice, catalogue.commodityData[size_t(i - 1)].unitPrice);
    }
  }
}

TEST(WarehouseDialog, RowsNameTheKindsInThePlayersLanguage) {
  struct Case {
    const char* language;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"Chinese", {"手机", "平板电脑", "笔记本电脑", "显示器", "电视"}},
      {"English", {"Phone", "Tablet", "Laptop", "Monitor", "Television"}},
      {"Arabic", {"هاتف", "جهاز لوحي", "حاسوب محمول", "شاشة", "تلفاز"}},
  };
  ShopGame game;
  auto& l10n = game.engine.System<platform::Localization>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(l10n.SetCurrentLanguage(c.language));
    OpenWarehouse(game, 0);
    for (int i = 0; i < 5; ++i) {
      const std::string shown = game.TextAt(game.WarehouseRow(i), "Title");
      EXPECT_EQ(shown, l10n.IsRightToLeft() ? platform::ToVisualOrder(c.names[size_t(i)]) : c.names[size_t(i)]);
    }
    game.ui->HideWarehouseDialog();
    game.Run(0.4f);
  }
}

struct PriceCase {
  const char* name;
  int gold;  // against an unlock price of 100
  bool affordable;
};

class WarehousePrice : public ::testing::TestWithParam<PriceCase> {};

TEST_P(WarehousePrice, IsWhiteAndEnabledExactlyWhenTheBalanceCoversIt) {
  ShopGame game;
  WarehouseManager::Instance()->InquireCommodityDataForCommodityType(CommodityType::IPAD).price = 100;
  OpenWarehouse(game, GetParam().gold);
  const auto& label = *game.WarehouseRow(1).Find("Hire/Upgrade/Text")->GetComponent<platform::Text>();
  EXPECT_EQ(label.color, GetParam().affordable ? ColorW::White : ColorW::Red);
  EXPECT_EQ(UnlockButton(game, 1).interactable(), GetParam().affordable);
  // The row is not filled again while the dialog stays open.
  game.SetGold(GetParam().affordable ? 0 : 1000);
  game.Run(0.2f);
  EXPECT_EQ(UnlockButton(game, 1).interactable(), GetParam().affordable);
}

INSTANTIATE_TEST_SUITE_P(WarehouseDialog, WarehousePrice,
                         ::testing::Values(PriceCase{"Balance99", 99, false}, PriceCase{"Balance100", 100, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WarehouseDialog, AnUnlockShowsUnlockedAndTakesThePriceBeforeTheDialogHasClosed) {
  ShopGame game;
  const int price = WarehouseManager::Instance()->InquireCommodityDataForCommodityType(CommodityType::IPAD).price;
  OpenWarehouse(game, price + 3);
  ASSERT_TRUE(TapButton(game.engine, UnlockButton(game, 1)));
  game.engine.Frame(kFrame);
  EXPECT_TRUE(game.ui->WarehouseDialog()->activeSelf()) << "still closing";
  EXPECT_TRUE(game.WarehouseRow(1).Find("Hired")->activeSelf());
  EXPECT_FALSE(game.WarehouseRow(1).Find("Hire")->activeSelf());
  EXPECT_EQ(game.Gold(), 3);
  EXPECT_TRUE(WarehouseManager::Instance()->InquireCommodityDataForCommodityType(CommodityType::IPAD).unlock);
  game.Run(4.f);
  EXPECT_TRUE(game.Shop()->Find("Commoditys/TabletCounter")->activeSelf());
  EXPECT_TRUE(Player::Instance()->IsCanMove());
  // A second call for the same kind, as a second tap before the row changed would make, charges nothing.
  EXPECT_FALSE(WarehouseManager::Instance()->ClickWarehouseItemListener(
      kAllKinds, WarehouseManager::Instance()->InquireCommodityDataForCommodityType(CommodityType::IPAD), game.Shop()));
  EXPECT_EQ(game.Gold(), 3);
}

TEST(WarehouseDialog, AConsoleOfThreeKindsFillsThreeRowsAndLeavesTheOthersAsTheyWere) {
  ShopGame game;
  for (int i : {3, 4}) game.WarehouseRow(i).Find("Title")->GetComponent<platform::Text>()->text = "kept";
  OpenWarehouse(game, 0, {CommodityType::PHONE, CommodityType::IPAD, CommodityType::LAPTOP});
  EXPECT_EQ(game.TextAt(game.WarehouseRow(2), "Title"), "笔记本电脑");
  EXPECT_EQ(game.TextAt(game.WarehouseRow(3), "Title"), "kept");
  EXPECT_EQ(game.TextAt(game.WarehouseRow(4), "Title"), "kept");
}

// Stepping on a console that offers more kinds than the dialog has rows is broken content: the error is logged
// by the frame loop, the dialog stays shut, and the game goes on.
TEST(WarehouseDialog, AConsoleWithMoreKindsThanRowsIsALoggedContentError) {
  ShopGame game;
  std::vector<std::string> log;
  const int listener = platform::Log::AddListener([&](std::string_view line) { log.emplace_back(line); });
  SceneObject& console = *game.Shop()->Find("WarehouseConsole");
  console.GetComponent<WarehouseConsole>()->commodity.assign(6, CommodityType::PHONE);
  SceneObject& player = Player::Instance()->gameObject();
  player.transform().SetPosition(console.transform().position());
  game.Run(0.5f);
  player.transform().SetPosition(console.transform().position() + platform::Vec3(0.f, 0.f, -5.f));
  game.Run(0.5f);
  platform::Log::RemoveListener(listener);
  int errors = 0;
  for (const auto& line : log) errors += line.find("该商店商品类型数量超出!!!!") != std::string::npos;
  EXPECT_EQ(errors, 1);
  EXPECT_FALSE(game.ui->WarehouseDialog()->activeSelf()) << "the dialog does not open on broken content";
  EXPECT_TRUE(Player::Instance()->IsCanMove());
}

// --- A process killed right after a purchase -----------------------------------------------------------------

enum class Purchase { Hire, Unlock };

class PurchaseThenKill : public ::testing::TestWithParam<Purchase> {};

TEST_P(PurchaseThenKill, LeavesASaveWhereGoldAndThePurchaseAgree) {
  const std::string save = testing_app::TempPath("purchase-kill.db");
  testing_app::RemoveSave(save);
  const bool hire = GetParam() == Purchase::Hire;
  const pid_t pid = fork();
  if (pid == 0) {
    platform::Log::SetQuiet(true);
    auto* game = new ShopGame(save);  // never closed: the process dies with the game running
    game->SetGold(1000);
    const bool bought =
        hire ? game->waiters->HireWaiter(game->waiters->mWaiterData.data[0], 0)
             : WarehouseManager::Instance()->ClickWarehouseItemListener(
                   kAllKinds, WarehouseManager::Instance()->InquireCommodityDataForCommodityType(CommodityType::IPAD),
                   game->Shop());
    if (!bought) _exit(1);
    raise(SIGKILL);
    _exit(2);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child did not buy";
  ShopGame after(save);
  const int price =
      hire ? after.waiters->mWaiterData.data[0].recruitmentCost
           : WarehouseManager::Instance()->InquireCommodityDataForCommodityType(CommodityType::IPAD).price;
  const bool bought =
      hire ? after.waiters->mWaiterData.data[0].unlock
           : WarehouseManager::Instance()->InquireCommodityDataForCommodityType(CommodityType::IPAD).unlock;
  EXPECT_TRUE(bought);
  EXPECT_EQ(after.Gold(), 1000 - price);
  testing_app::RemoveSave(save);
}

INSTANTIATE_TEST_SUITE_P(Purchases, PurchaseThenKill, ::testing::Values(Purchase::Hire, Purchase::Unlock),
                         [](const auto& info) { return info.param == Purchase::Hire ? "Hire" : "Unlock"; });

}  // namespace
