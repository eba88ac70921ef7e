/*
 * Gathers the subsystems' type registrations behind one call that does its work once per process.
 */
#include "app/GameTypes.h"

#include "ads/AdsManager.h"
#include "core/CoreTypes.h"
#include "customers/CustomerTypes.h"
#include "engagement/EngagementTypes.h"
#include "player/PlayerTypes.h"
#include "progress/ProgressTypes.h"
#include "settings/SettingsTypes.h"
#include "staff/StaffTypes.h"
#include "store/StoreTypes.h"
#include "ui/InterfaceTypes.h"
#include "warehouse/WarehouseTypes.h"

void RegisterGameTypes() {
  static bool done = false;
  if (done) return;
  // Set before the registrations run, so a nested call returns at once and one that throws is not
  // tried again.
  done = true;
  RegisterCoreTypes();
  RegisterPlayerTypes();
  RegisterStoreTypes();
  RegisterInterfaceTypes();
  RegisterWarehouseTypes();
  RegisterCustomerTypes();
  RegisterStaffTypes();
  RegisterSettingsTypes();
  RegisterAdsTypes();
  RegisterEngagementTypes();
  RegisterProgressTypes();
}
