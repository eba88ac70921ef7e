#pragma once
// The central manager: the one keeper of the gold balance (saved at every change, never spent below zero) with the
// gold owed to it by rewards still on their way, the per-kind product tables, the shared money and coin templates
// and the parent of loose world objects. Every change of the balance is announced (GameEvents::goldChanged).
#include <functional>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/Singleton.h"
#include "platform/Ref.h"

class GameManager : public Singleton<GameManager> {
 public:
  // Set in the content.
  std::vector<platform::Ref<platform::SceneObject>> commodityTemplates;  ///< product model per kind (five)
  platform::Ref<platform::SceneObject> content;                          ///< parent of dropped money and thrown products
  platform::Ref<platform::SceneObject> moneyTemplate;                    ///< a money pile with Price and an animator
  platform::Ref<platform::SceneObject> uiMoneyTemplate;                  ///< a coin image flying to the balance
  std::vector<float> commodityHeight;                                    ///< stack height per kind (five)
  std::vector<std::string> commodityIcons;                               ///< icon sprite per kind (five)

  // State.
  /// Gold of claimed rewards whose coins are still on their way to the balance (saved under "OwedGold").
  int owedGold = 0;
  /// Gold added to and taken from the balance since the scene started (for the headless summary).
  long long goldEarned = 0;
  long long goldSpent = 0;
  /// The part of goldEarned that rewards paid (PayOwedGold).
  long long goldRewarded = 0;

  void OnEnable() override;
  void Update() override;

  /// Adds `add` (> 0 earns; a negative one is taken only as far as the balance goes, so the balance never falls
  /// below 0), saves the balance at once and announces it. The sum stops at the 32-bit limit instead of wrapping.
  void AddGoldCoinNum(int add);
  /// The one way to buy: refuses (false, nothing changed) when `amount` is negative or the balance is below it;
  /// otherwise `record` (the caller's own saves: a roster, a catalogue, a layout; may be empty) runs and the
  /// balance falls by `amount`, both in one save-store transaction, so a crash at any moment keeps both or
  /// neither. An exception from `record` leaves the balance as it was.
  bool SpendGold(int amount, const std::function<void()>& record = {});

  // A claimed reward reaches the balance coin by coin, a second or more after the claim. So that a crash in
  // between loses nothing, the claimer owes the reward in the same save-store transaction as the claim; the coins
  // pay it off as they land, and whatever a run leaves owed is credited when the next run loads the balance.
  /// Owes `amount` (> 0) more and saves it (joining the caller's open transaction, if any).
  void OweGold(int amount);
  /// Adds `amount` to the balance and takes it off what is owed (never below 0), in one transaction.
  void PayOwedGold(int amount);

  float GetCommodityHeightForCommodityType(CommodityType type) const;
  const std::string& GetCommodityIconForCommodityType(CommodityType type) const;
  platform::SceneObject* GetCommodityTemplate(CommodityType type) const;

  platform::SceneObject* Content() const { return content.get(); }
  platform::SceneObject* MoneyTemplate() const { return moneyTemplate.get(); }
  platform::SceneObject* UiMoneyTemplate() const { return uiMoneyTemplate.get(); }
  int GoldCoinNum() const { return goldCoinNum_; }

 private:
  void LoadGoldCoinNum();
  void CreditOwedGold();
  void SetBalance(int balance);
  int goldCoinNum_ = 0;
  bool loaded_ = false;
};

/// Holds the two cameras other objects turn to: the main one (overhead canvases face it) and the showcase camera.
class CameraManager : public Singleton<CameraManager> {
 public:
  platform::Ref<platform::SceneObject> mainCamera;
  platform::Ref<platform::SceneObject> commodityCounterCamera;
};
