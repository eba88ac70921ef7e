// A new player meets the game in the language the system prefers; the choice stays once made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/HeadlessProcess.h"
#include "platform/SaveStore.h"

namespace {

/// Sets an environment variable for the life of the object (unset when `value` is empty), then restores it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // Copied into a string before the variable changes, because the pointer getenv returns may not
    // survive setenv or unsetenv.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value.empty()) ::unsetenv(name);
    else ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  // Empty when the variable was not set at all, which makes the destructor unset it again instead
  // of leaving an empty value.
  std::optional<std::string> old_;
};

}  // namespace

TEST(SystemLanguage, AFreshSaveStartsInTheLanguageOfLangAndKeepsIt) {
  struct Case {
    const char* lang;
    const char* language;
  };
  const Case cases[] = {{"ar_EG.UTF-8", "Arabic"}, {"C", "English"}, {"zh_CN.UTF-8", "Chinese"}, {"", "English"}};
  // LC_ALL would win over LANG, so it stays unset for the whole loop, whatever the machine running
  // the tests has.
  const ScopedEnv noOverride("LC_ALL", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    const std::string save = testing_app::TempPath("system-language.db");
    testing_app::RemoveSave(save);
    {
      const ScopedEnv lang("LANG", c.lang);
      const nlohmann::json run = testing_app::RunHeadless(1.5, save, "");
      EXPECT_EQ(run["language"], c.language);
      EXPECT_EQ(platform::SaveStore(save).LoadString("CurrentLanguage", ""), c.language) << "remembered";
    }
    // The second start gets a system language that differs from the saved one, so only the save
    // can explain the result: after zh_CN the system asks for Arabic, and Chinese must still come
    // back.
    const ScopedEnv other("LANG", std::string(c.language) == "Arabic" ? "zh_CN.UTF-8" : "ar_EG.UTF-8");
    EXPECT_EQ(testing_app::RunHeadless(1.0, save, "")["language"], c.language) << "a later start keeps it";
    testing_app::RemoveSave(save);
  }
}

TEST(SystemLanguage, LcAllOverridesLang) {
  const std::string save = testing_app::TempPath("system-language-lc-all.db");
  testing_app::RemoveSave(save);
  const ScopedEnv lang("LANG", "zh_CN.UTF-8");
  const ScopedEnv all("LC_ALL", "ar_SA.UTF-8");
  EXPECT_EQ(testing_app::RunHeadless(1.0, save, "")["language"], "Arabic");
  testing_app::RemoveSave(save);
}
