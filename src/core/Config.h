#pragma once
// The game's fixed tuning numbers, save keys and the colours that mark affordability and task progress. None of
// them changes while the game runs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Math.h"

/// The product kind. The unset kind is called `NONE` here (0).
enum class CommodityType : std::int32_t {
  NONE = 0,
  PHONE = 1,
  IPAD = 2,
  LAPTOP = 3,
  MONITOR = 4,
  SDGTV = 5,
};

/// Number of product kinds, and of entries in every per-kind list (in the order of CommodityType).
inline constexpr std::size_t CommodityKindCount = 5;

/// The entry of a per-kind list for `type`: kind k in 1..5 reads entry k − 1; NONE and any value outside 1..5
/// read entry 0, so they behave like PHONE.
std::size_t CommodityIndex(CommodityType type);

/// Throws std::out_of_range naming the list, the index and the list's size.
[[noreturn]] void ThrowPerKindListTooShort(const char* listName, std::size_t index, std::size_t size);

/// The entry of `list` for `type` by CommodityIndex. A list too short for that index is broken content: throws
/// std::out_of_range (the calling operation stops).
template <class List>
decltype(auto) PerKindEntry(List& list, CommodityType type, const char* listName = "per-kind list") {
  const std::size_t index = CommodityIndex(type);
  if (index >= list.size()) ThrowPerKindListTooShort(listName, index, list.size());
  return list[index];
}

/// Tuning numbers shared by the store, the customers, the staff and the ads.
struct Config {
  Config() = delete;

  /// Local height of the lowest product on a carried stack (world units).
  static constexpr float CommodityHeight = 0.015f;
  /// Seconds of game time between two customer spawns.
  static constexpr float CreateCustomerTime = 5.f;
  /// Money piles that one payment drops.
  static constexpr int CustomerDropMoneyNum = 4;
  /// Half-width of the square around the payer in which dropped money lands (world units).
  static constexpr float CustomerDropMoneyScope = 3.5f;
  /// Seconds the player stands on a locked building before it starts taking money.
  static constexpr float UseMoneyCountDownTime = 0.5f;
  /// Gold granted by the rewarded ad of the waiter dialog.
  static constexpr int LookAdsGetMoneyNum = 500;
  /// World offset of the showcase camera from the object it presents: 6 up, 8.5 behind, no sideways shift.
  static constexpr platform::Vec3 CommodityCounterCameraOffset{0.f, 6.f, -8.5f};
  /// Seconds of one production cycle of an income building.
  static constexpr int IncomeBuildingTime = 5;
  /// Seconds of play between two automatic interstitial ads.
  static constexpr int videoAdsTime = 60;
};

/// Names of the records in the save store. Shop layouts form their own keys and are not listed here.
struct Key {
  Key() = delete;

  static inline const std::string GoldCoinNum = "GoldCoinNum";
  static inline const std::string WarehouseData = "WarehouseData";
  static inline const std::string SettingMusic = "SettingMusic";
  static inline const std::string SettingSound = "SettingSound";
  static inline const std::string SettingVibration = "SettingVibration";
  static inline const std::string SettingGuide = "SettingGuide";
  static inline const std::string WaiterData = "WaiterData";
  static inline const std::string SignInData = "SignInData";
  static inline const std::string TaskData = "TaskData";
  static inline const std::string FirstGame = "FirstGame";
  /// Gold of claimed rewards whose coins have not all reached the balance (GameManager::OweGold).
  static inline const std::string OwedGold = "OwedGold";
  /// The device clock's Unix second at which the game was last seen running (OfflineEarnings).
  static inline const std::string LastSeen = "LastSeen";
  /// The money lying on the floor (FloorMoney).
  static inline const std::string FloorMoney = "FloorMoney";
  /// Reserved: nothing is stored under it.
  static inline const std::string SceneData = "SceneData";
};

/// Price text colours: what the balance cannot pay, and what it can.
struct ColorW {
  ColorW() = delete;

  static constexpr platform::Color Red{0.9245283f, 0.2398541f, 0.2442429f, 1.f};
  static constexpr platform::Color White{1.f, 1.f, 1.f, 1.f};
};

/// Rich-text colour codes of a daily task's progress number: unfinished, finished.
struct ColorsString {
  ColorsString() = delete;

  static inline const std::string Red = "#F35758";
  static inline const std::string Black = "#000000";
};
