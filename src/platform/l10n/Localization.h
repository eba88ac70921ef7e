#pragma once
// The localisation package: the game's languages, the translation of terms, and the current language, which is
// remembered between runs in the save store. Reach it through `engine.System<Localization>()`.
//
// Content: content/l10n/Languages.json lists the languages in order,
//   {"languages": [{"name": "Chinese"}, {"name": "English"}, {"name": "Arabic", "rightToLeft": true}]},
// and content/l10n/<Name>.json holds each language's terms, {"Receive": "领取", "Day1": "第1天", ...}.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/EngineSystem.h"

namespace platform {

class Engine;

/// The languages and their terms, loaded from content on first use.
class Localization : public EngineSystem {
 public:
  /// The save store key of the current language's name.
  static constexpr std::string_view kLanguageKey = "CurrentLanguage";

  explicit Localization(Engine& engine) : engine_(engine) {}

  /// The language names in content order. Loading the content may throw ContentError (a broken l10n file).
  std::vector<std::string> GetAllLanguages();
  bool HasLanguage(std::string_view name);
  /// The current language: on first use the one remembered in the save store when content still has it, else
  /// the system's (SystemLanguage of the first locale given to SetSystemLocales), which is remembered from then
  /// on; with no locales given, the first language of the list.
  const std::string& CurrentLanguage();
  /// The device's preferred locales, most preferred first ("zh_CN.UTF-8", "ar-EG", "C"); read on first use.
  void SetSystemLocales(std::vector<std::string> locales) { systemLocales_ = std::move(locales); }
  /// The game's language for a locale: "Chinese" for zh*, "Arabic" for ar*, "English" for any other.
  static std::string SystemLanguage(std::string_view locale);
  /// Makes `name` the current language, remembers it in the save store and, if it changed, tells every language
  /// listener (in the order they were added). An unknown name is logged ("L10N: ...") and changes nothing; returns whether `name` is now current.
  bool SetCurrentLanguage(const std::string& name);
  /// Whether the current language is written right to left.
  bool IsRightToLeft();

  /// The current language's text of `term`. A term the language lacks gives the term itself, logged once per
  /// language ("L10N: ..."). For a right-to-left language and `fixForRtl` the text comes in visual order with
  /// joined letter forms, digits left to right (RtlText.h): ready for a renderer that draws left to right.
  std::string GetTranslation(std::string_view term, bool fixForRtl = true);

  /// Called after each change of the current language; returns an id for the removal.
  int AddLanguageListener(std::function<void()> listener);
  void RemoveLanguageListener(int id);

 private:
  struct Language {
    std::string name;
    bool rightToLeft = false;
    std::map<std::string, std::string, std::less<>> terms;
  };

  void EnsureLoaded();
  std::vector<Language> LoadLanguages();
  Language LoadLanguage(const std::string& name, bool rightToLeft);
  const Language* Find(std::string_view name) const;
  const Language& Current();

  Engine& engine_;
  bool loaded_ = false;
  std::vector<Language> languages_;
  std::string current_;
  std::vector<std::string> systemLocales_;
  std::set<std::pair<std::string, std::string>, std::less<>> reported_;  // (language, term) logged as missing
  std::map<int, std::function<void()>> listeners_;  // by id, so in the order they were added
  int nextListenerId_ = 1;
};

}  // namespace platform
