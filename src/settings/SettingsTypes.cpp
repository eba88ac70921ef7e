/*
 * Makes the audio and settings managers known to the content loader by name. Each component is
 * registered with a string name and a table that ties field names to member pointers, and the
 * setting clicks are registered separately as named event methods. The strings are looked up at
 * run time, so the compiler does not notice when one no longer matches the content.
 */
#include "settings/SettingsTypes.h"

#include "platform/ComponentRegistry.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiEvent.h"
#include "settings/AudioManager.h"
#include "settings/SettingManager.h"

void RegisterSettingsTypes() {
  auto& registry = platform::ComponentRegistry::Global();
  registry.Register<AudioManager>("AudioManager")
      .Field("bgSource", &AudioManager::bgSource)
      .Field("clickSource", &AudioManager::clickSource)
      .Field("getMoneySource", &AudioManager::getMoneySource)
      .Field("getMoneyClip", &AudioManager::getMoneyClip)
      .Field("useMoneySource", &AudioManager::useMoneySource)
      .Field("useMoneyClip", &AudioManager::useMoneyClip)
      .Field("giveSource", &AudioManager::giveSource)
      .Field("giveClip", &AudioManager::giveClip)
      .Field("pickUpSource", &AudioManager::pickUpSource)
      .Field("pickUpClip", &AudioManager::pickUpClip)
      .Field("unlcokSource", &AudioManager::unlcokSource);
  // The four switch flags and languageIndex are left out: Awake loads the flags from the save
  // store, and the index starts from its initialiser.
  registry.Register<SettingManager>("SettingManager")
      .Field("ivMusic", &SettingManager::ivMusic)
      .Field("ivSound", &SettingManager::ivSound)
      .Field("ivVibration", &SettingManager::ivVibration)
      .Field("ivGuide", &SettingManager::ivGuide)
      .Field("icons", &SettingManager::icons);
  // These go into a registry of their own, apart from the component fields.
  platform::EventMethods::Global()
      .Register("ClickMusic", &SettingManager::ClickMusic)
      .Register("ClickSound", &SettingManager::ClickSound)
      .Register("ClickVibration", &SettingManager::ClickVibration)
      .Register("ClickGuide", &SettingManager::ClickGuide)
      .Register("LanguageLeft", &SettingManager::LanguageLeft)
      .Register("LanguageRight", &SettingManager::LanguageRight);
}
