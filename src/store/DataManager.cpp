/*
 * Moves building states and remaining prices between the scene and the save store. On Awake each
 * shop's record is read, checked and copied onto its buildings; SaveShopData goes the other way
 * and rebuilds the whole record from the live scene. Both directions match buildings by group and
 * child position, so the order of children in the content is part of the save format.
 */
#include "store/DataManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "store/BuildingController.h"

using platform::ContentError;
using platform::SceneObject;

namespace {

SceneObject& Group(const SceneObject& shop, const char* name) {
  SceneObject* group = shop.Find(name);
  if (!group) throw ContentError("shop " + shop.Path() + " has no \"" + name + "\"");
  return *group;
}

BuildingController& BuildingOf(const SceneObject& child) {
  auto* building = child.GetComponent<BuildingController>();
  if (!building) throw ContentError(child.Path() + " has no BuildingController");
  return *building;
}

// Index g picks the same group here and in GroupNames, so the two orders must agree: 1 is
// "Counters" and counterData.
std::vector<std::optional<BuildingData>> ShopData::*const kLists[3] = {&ShopData::areaData, &ShopData::counterData,
                                                                       &ShopData::decorateData};

}  // namespace

void DataManager::Awake() {
  Singleton<DataManager>::Awake();
  if (!shops) return;
  for (const auto& shop : shops->children()) {
    auto record = LoadStoredShopData(*shop);
    // With an empty area list the counters and decorations of the record are not applied either.
    if (record && !record->areaData.empty()) LoadShopData(*shop, *record);
  }
}

void DataManager::LoadShopData(SceneObject& shop, const ShopData& shopData) {
  for (int g = 0; g < 3; ++g) {
    const SceneObject& group = Group(shop, GroupNames[g]);
    const std::vector<std::optional<BuildingData>>& list = shopData.*kLists[g];
    const size_t n = std::min(list.size(), group.children().size());
    for (size_t i = 0; i < n; ++i) {
      if (!list[i]) continue;
      BuildingController& building = BuildingOf(*group.children()[i]);
      building.states = list[i]->states;
      // The content price is kept as fullCost before the saved remainder replaces it: with a price
      // of 500 and 200 saved, fullCost becomes 500 and requiredCost 200.
      if (building.fullCost < 0) building.fullCost = building.requiredCost;
      building.requiredCost = list[i]->requiredCost;
    }
  }
}

void DataManager::SaveShopData(SceneObject& shop) {
  const std::string key = ShopKey(shop);
  ShopData record;
  for (int g = 0; g < 3; ++g)
    for (const auto& child : Group(shop, GroupNames[g]).children()) {
      const BuildingController& building = BuildingOf(*child);
      (record.*kLists[g]).push_back(BuildingData{child->instanceId(), building.states, building.requiredCost});
    }
  // Reached only when every group and building was found; an exception before this leaves the
  // stored record as it was.
  engine().saveStore().SaveRecord(key, record.ToJson());
}

std::string DataManager::ShopKey(const SceneObject& shop) const {
  if (!shops || shop.parent() != shops.get())
    throw ContentError("shop " + shop.Path() + " is not a child of the DataManager's shops");
  // Moving a shop among its siblings in the content therefore pairs it with another record.
  return std::to_string(shop.GetSiblingIndex());
}

std::optional<ShopData> DataManager::LoadStoredShopData(const SceneObject& shop) {
  const std::string key = ShopKey(shop);
  platform::SaveStore& store = engine().saveStore();
  auto json = store.LoadJson(key);
  if (!json) return std::nullopt;
  std::string why;
  auto record = ShopData::FromJson(*json, why);
  if (!record)
    store.ReportBadRecord(key, why);
  else if (!why.empty())
    store.ReportBadRecord(key, why, "its other buildings are loaded");
  return record;
}
