/*
 * Loads the language list and the terms of each language on first use, then answers lookups from
 * memory. The public queries pass through EnsureLoaded, directly or by way of Current, so no
 * caller has to load first. The current language is held as a name and looked up in languages_
 * when needed. A switch saves the name, stores it and then runs the listeners, which read the new
 * language back through the same queries.
 */
#include "platform/l10n/Localization.h"

#include <nlohmann/json.hpp>

#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/l10n/RtlText.h"

namespace platform {

using nlohmann::json;

void Localization::EnsureLoaded() {
  if (loaded_) return;
  const json index = engine_.content.ReadJson("l10n/Languages.json");
  // Languages gather in a local list and loaded_ is set only after the move, so a throw on the way
  // leaves the object unloaded and the next call tries again.
  std::vector<Language> languages;
  try {
    for (const json& entry : index.at("languages"))
      languages.push_back(LoadLanguage(entry.at("name").get<std::string>(), entry.value("rightToLeft", false)));
  } catch (const json::exception& e) {
    throw ContentError(std::string("l10n/Languages.json: ") + e.what());
  }
  if (languages.empty()) throw ContentError("l10n/Languages.json: no languages");
  languages_ = std::move(languages);
  loaded_ = true;
  const std::string remembered = engine_.saveStore().LoadString(kLanguageKey, "");
  current_ = Find(remembered) ? remembered : languages_.front().name;
}

Localization::Language Localization::LoadLanguage(const std::string& name, bool rightToLeft) {
  const std::string file = "l10n/" + name + ".json";
  const json doc = engine_.content.ReadJson(file);
  if (!doc.is_object()) throw ContentError(file + ": expected an object of terms");
  Language language{name, rightToLeft, {}};
  for (const auto& [term, text] : doc.items()) {
    if (!text.is_string()) throw ContentError(file + ": the text of \"" + term + "\" is not a string");
    language.terms.emplace(term, text.get<std::string>());
  }
  return language;
}

const Localization::Language* Localization::Find(std::string_view name) const {
  for (const Language& l : languages_)
    if (l.name == name) return &l;
  return nullptr;
}

const Localization::Language& Localization::Current() {
  EnsureLoaded();
  // Find cannot give null here: current_ is taken from languages_ at loading, and
  // SetCurrentLanguage changes it only to a name that Find knows.
  return *Find(current_);
}

std::vector<std::string> Localization::GetAllLanguages() {
  EnsureLoaded();
  std::vector<std::string> names;
  for (const Language& l : languages_) names.push_back(l.name);
  return names;
}

bool Localization::HasLanguage(std::string_view name) {
  EnsureLoaded();
  return Find(name) != nullptr;
}

const std::string& Localization::CurrentLanguage() { return Current().name; }

bool Localization::SetCurrentLanguage(const std::string& name) {
  EnsureLoaded();
  if (!Find(name)) {
    Log::Line("L10N: unknown language \"" + name + "\"");
    return false;
  }
  // Saved before the equality test, so choosing the language that is already current by fallback
  // is still remembered.
  engine_.saveStore().SaveString(kLanguageKey, name);
  if (name == current_) return true;
  // Must precede the calls below, since listeners ask for translations in the current language.
  current_ = name;
  const auto listeners = listeners_;  // a listener may remove itself
  for (const auto& [id, listener] : listeners) listener();
  return true;
}

bool Localization::IsRightToLeft() { return Current().rightToLeft; }

std::string Localization::GetTranslation(std::string_view term, bool fixForRtl) {
  const Language& language = Current();
  const auto it = language.terms.find(term);
  if (it == language.terms.end()) {
    // The insert succeeds only for a new (language, term) pair, which limits the log to one line
    // per pair.
    if (reported_.emplace(language.name, std::string(term)).second)
      Log::Line("L10N: missing term \"" + std::string(term) + "\" in " + language.name);
    return std::string(term);
  }
  return fixForRtl && language.rightToLeft ? ToVisualOrder(it->second) : it->second;
}

int Localization::AddLanguageListener(std::function<void()> listener) {
  listeners_.emplace_back(nextListenerId_, std::move(listener));
  // Ids start at 1, which leaves 0 free for LocalizedText to mean "not listening".
  return nextListenerId_++;
}

void Localization::RemoveLanguageListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace platform
