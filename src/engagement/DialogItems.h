#pragma once
// What the daily-task rows and the sign-in days share: the parts of a dialog item found by child path (a part the
// item lacks is skipped, so a simpler layout shows what it has) and the click of their buttons.
#include <string>
#include <string_view>

#include "platform/SceneObject.h"
#include "platform/l10n/LocalizedText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "settings/AudioManager.h"

namespace dialog_items {

/// The component T on the child at `path` of `item`, or nullptr.
template <class T>
T* Part(const platform::SceneObject& item, std::string_view path) {
  const platform::SceneObject* child = item.Find(path);
  return child ? child->GetComponent<T>() : nullptr;
}

inline void SetText(const platform::SceneObject& item, std::string_view path, std::string text) {
  if (auto* label = Part<platform::Text>(item, path)) label->text = std::move(text);
}

inline void SetTerm(const platform::SceneObject& item, std::string_view path, std::string term) {
  if (auto* localized = Part<platform::LocalizedText>(item, path)) localized->SetTerm(std::move(term));
}

inline void SetShown(const platform::SceneObject& item, std::string_view path, bool shown) {
  if (platform::SceneObject* child = item.Find(path)) child->SetActive(shown);
}

inline void PlayClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayClickAudio();
}

}  // namespace dialog_items
