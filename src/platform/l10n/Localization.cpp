/*
 * Loads the languages with their terms once, on the first call that needs them, and answers later
 * lookups from memory. EnsureLoaded reads the language list, then one term file per language, and
 * settles current_ on a name that languages_ holds. After that only SetCurrentLanguage changes
 * current_; it saves the choice and then runs the listeners.
 */
#include "platform/l10n/Localization.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/l10n/RtlText.h"

namespace platform {

using nlohmann::json;

// Picks the language in three steps. With nothing usable saved and "ar-EG" as the first locale,
// Arabic is taken and saved if content lists it. Otherwise the first listed language is used but
// not saved, so the next run chooses afresh.
void Localization::EnsureLoaded() {
  if (loaded_) return;
  try {
    languages_ = LoadLanguages();
  } catch (const ContentError& e) {
    // The terms are content like any other: the run ends on them rather than playing in another language.
    engine_.content.RecordFailure(e.what());
    throw;
  }
  // Set only after the load succeeded, so a load that threw is tried again at the next call.
  loaded_ = true;
  const std::string remembered = engine_.saveStore().LoadString(kLanguageKey, "");
  if (Find(remembered)) {
    current_ = remembered;
  } else if (!systemLocales_.empty() && Find(SystemLanguage(systemLocales_.front()))) {
    current_ = SystemLanguage(systemLocales_.front());
    engine_.saveStore().SaveString(kLanguageKey, current_);
  } else {
    // front() exists here because LoadLanguages throws on an empty list.
    current_ = languages_.front().name;
  }
}

std::string Localization::SystemLanguage(std::string_view locale) {
  auto startsWith = [locale](std::string_view prefix) {
    if (locale.size() < prefix.size()) return false;
    // The prefix must be lower case, as only the locale's letters are lowered. The cast is needed
    // because tolower is undefined for negative char values.
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(locale[i])) != prefix[i]) return false;
    return true;
  };
  if (startsWith("zh")) return "Chinese";
  if (startsWith("ar")) return "Arabic";
  return "English";
}

// Checks each value's type before reading it, so a malformed entry raises a ContentError that
// names its place, such as "l10n/Languages.json: /languages/2/name: expected a text". One bad
// entry or term file fails the whole load.
std::vector<Localization::Language> Localization::LoadLanguages() {
  const std::string file = "l10n/Languages.json";
  const json index = engine_.content.ReadJson(file);
  if (!index.is_object() || !index.contains("languages") || !index.at("languages").is_array())
    throw ContentError(file + ": /languages: expected a list of languages");
  std::vector<Language> languages;
  const json& entries = index.at("languages");
  for (size_t i = 0; i < entries.size(); ++i) {
    const json& entry = entries[i];
    const std::string where = file + ": /languages/" + std::to_string(i);
    if (!entry.is_object() || !entry.contains("name") || !entry.at("name").is_string())
      throw ContentError(where + "/name: expected a text");
    if (entry.contains("rightToLeft") && !entry.at("rightToLeft").is_boolean())
      throw ContentError(where + "/rightToLeft: expected true or false");
    languages.push_back(LoadLanguage(entry.at("name").get<std::string>(), entry.value("rightToLeft", false)));
  }
  if (languages.empty()) throw ContentError(file + ": no languages");
  return languages;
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

// Does not load by itself, since EnsureLoaded calls it while choosing the language. The pointer
// stays valid because languages_ is not changed after loading.
const Localization::Language* Localization::Find(std::string_view name) const {
  for (const Language& l : languages_)
    if (l.name == name) return &l;
  return nullptr;
}

// The dereference relies on current_ naming a loaded language: it is assigned only names that Find
// has found, or the first entry's.
const Localization::Language& Localization::Current() {
  EnsureLoaded();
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
  // Saved even when the language stays the same, so that picking the unsaved fallback makes it the
  // remembered choice.
  engine_.saveStore().SaveString(kLanguageKey, name);
  if (name == current_) return true;
  // Changed before the listeners run, because a listener that asks for a translation must get the
  // new language.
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
    // emplace reports true only for a new (language, term) pair, which limits the log to one line
    // for each.
    if (reported_.emplace(language.name, std::string(term)).second)
      Log::Line("L10N: missing term \"" + std::string(term) + "\" in " + language.name);
    return std::string(term);
  }
  return fixForRtl && language.rightToLeft ? ToVisualOrder(it->second) : it->second;
}

int Localization::AddLanguageListener(std::function<void()> listener) {
  listeners_.emplace(nextListenerId_, std::move(listener));
  // Ids start at 1, which leaves 0 free for holders to mean that they have no listener.
  return nextListenerId_++;
}

void Localization::RemoveLanguageListener(int id) {
  listeners_.erase(id);
}

}  // namespace platform
