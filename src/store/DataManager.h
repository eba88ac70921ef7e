#pragma once
// The shop layout store: when it is created it copies each shop's saved building states and prices into the scene,
// before any building shows itself; it writes a shop's whole building list whenever a building asks. A shop that was
// never saved keeps the states and prices of its content, so the content is the first-run default.
//
// Each shop's record is stored under the decimal text of the shop's position among the children of `shops` ("0"
// for the first), since instance ids differ from run to run.
#include <string>

#include "core/Singleton.h"
#include "platform/Ref.h"
#include "store/ShopData.h"

namespace platform {
class SceneObject;
}

class DataManager : public Singleton<DataManager> {
 public:
  /// The group children of a shop, in the order of the record's lists.
  static constexpr const char* GroupNames[3] = {"Areas", "Counters", "Decorates"};

  // Set in the content.
  platform::Ref<platform::SceneObject> shops;  ///< its children are the shops

  /// Singleton set-up, then every shop with a stored record whose areaData is not empty gets it (LoadShopData).
  /// A record that is not a ShopData is reported ("SAVE: record ...", kept aside) and treated as absent; of a partly
  /// unreadable one the buildings whose entries can be read are loaded, and it is reported and kept aside as well.
  void Awake() override;

  /// Copies the record's states and prices onto the shop's buildings by position in each group. Entries beyond a
  /// group's children are ignored; buildings beyond a list's entries keep their content values. Throws
  /// platform::ContentError when a group is missing or a child has no BuildingController.
  void LoadShopData(platform::SceneObject& shop, const ShopData& shopData);
  /// Writes the live states and prices of every building of `shop` under the shop's key. Throws
  /// platform::ContentError when `shop` is not a child of `shops`, or as LoadShopData does.
  void SaveShopData(platform::SceneObject& shop);

  /// The save key of `shop`: its position among the children of `shops`, in decimal.
  std::string ShopKey(const platform::SceneObject& shop) const;
  /// The record stored for `shop` (what can be read of it), or nullopt when none is stored or it is no record at all.
  std::optional<ShopData> LoadStoredShopData(const platform::SceneObject& shop);
};
