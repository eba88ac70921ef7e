/*
 * Checks translation by term: how the language is chosen and remembered, how Arabic is put in
 * visual order, and how LocalizedText keeps a Text in step with the language. L10nTest runs on the
 * game's own content with a new engine for each test; the others make engines of their own, one at
 * a time. The remembered language lives in the save store, so the tests open or fill that store
 * before they first ask for Localization.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/l10n/LocalizedText.h"
#include "platform/l10n/Localization.h"
#include "platform/l10n/RtlText.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

/// Collects the log lines written while it lives.
class LogCapture {
 public:
  // The listener holds this object's address, so a capture has to stay where it was made until the
  // destructor removes the listener. Each line is copied, as a string_view does not own its text.
  LogCapture() : id_(Log::AddListener([this](std::string_view line) { lines.emplace_back(line); })) {}
  ~LogCapture() { Log::RemoveListener(id_); }
  // Counts lines, not occurrences: a line that has the part twice counts once.
  int CountContaining(std::string_view part) const {
    return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; }));
  }
  // Declared before id_ and so built before it, which means the list exists by the time the
  // listener can be called.
  std::vector<std::string> lines;

 private:
  int id_;
};

/// A scratch folder in /tmp, removed afterwards.
class TempDir {
 public:
  explicit TempDir(const std::string& name)
      : root_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~TempDir() { std::filesystem::remove_all(root_); }
  std::filesystem::path operator/(const std::string& rel) const { return root_ / rel; }
  // Makes the folders on the way to the file first, because opening a stream does not create them.
  void Write(const std::string& rel, const std::string& text) const {
    std::filesystem::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel) << text;
  }
  std::string path() const { return root_.string(); }

 private:
  std::filesystem::path root_;
};

std::u32string Utf32(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    // Plain char may be signed, and bytes from 0x80 up would then compare as negative numbers.
    const auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells how many bytes follow, and each of those adds six bits. EF BA 8E has
    // two: 0x0F, then 0x3FA, then 0xFE8E.
    const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + size_t(k)]) & 0x3F);
    out += c;
    i += size_t(extra) + 1;
  }
  return out;
}

class L10nTest : public ::testing::Test {
 protected:
  Localization& l10n() { return engine.System<Localization>(); }
  Engine engine;  // the game's own content, an in-memory save store
};

}  // namespace

TEST_F(L10nTest, OffersTheGamesThreeLanguagesChineseFirst) {
  EXPECT_EQ(l10n().GetAllLanguages(), (std::vector<std::string>{"Chinese", "English", "Arabic"}));
  // Nothing is remembered and no system locales are set in this engine, and Chinese is the result.
  EXPECT_EQ(l10n().CurrentLanguage(), "Chinese");
  EXPECT_FALSE(l10n().IsRightToLeft());
}

TEST_F(L10nTest, TranslatesTermsInTheCurrentLanguage) {
  struct Case {
    const char* language;
    const char* term;
    const char* text;
  };
  const Case cases[] = {
      {"Chinese", "Receive", "领取"},   {"Chinese", "Day3", "第3天"},
      {"English", "Receive", "Claim"},  {"English", "Received", "Claimed"},
      {"English", "Day7", "Day 7"},     {"English", "DailyTask_SellIphone", "Sell {0} phones"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.term);
    ASSERT_TRUE(l10n().SetCurrentLanguage(c.language));
    EXPECT_EQ(l10n().CurrentLanguage(), c.language);
    EXPECT_EQ(l10n().GetTranslation(c.term), c.text);
  }
}

TEST_F(L10nTest, EveryLanguageHasEveryTermAndTaskTitlesKeepTheirPlaceholder) {
  const char* const taskTitles[] = {"DailyTask_Task", "DailyTask_PickUpMoney", "DailyTask_SellIphone",
                                    "DailyTask_SellIpad", "DailyTask_SellLaptop", "DailyTask_SellMonitor",
                                    "DailyTask_SellSdgtv"};
  const char* const labels[] = {"Receive", "Received", "Day1", "Day2", "Day3", "Day4", "Day5", "Day6", "Day7"};
  // The English file serves as the list of terms the other languages are measured against.
  const nlohmann::json english = engine.content.ReadJson("l10n/English.json");
  for (const char* term : taskTitles) EXPECT_TRUE(english.contains(term)) << term;
  for (const char* term : labels) EXPECT_TRUE(english.contains(term)) << term;
  LogCapture log;
  for (const std::string& language : l10n().GetAllLanguages()) {
    SCOPED_TRACE(language);
    l10n().SetCurrentLanguage(language);
    for (const auto& entry : english.items()) EXPECT_FALSE(l10n().GetTranslation(entry.key()).empty()) << entry.key();
    // Titles are composed by filling {0}: it must survive the right-to-left correction too.
    for (const char* term : taskTitles) EXPECT_NE(l10n().GetTranslation(term).find("{0}"), std::string::npos) << term;
  }
  // A missing term comes back as the term itself, which is not empty, so the loop above would let
  // it pass. The log is what gives it away.
  EXPECT_EQ(log.CountContaining("L10N: missing term"), 0);
}

TEST_F(L10nTest, MissingTermGivesTheTermItselfLoggedOncePerLanguage) {
  LogCapture log;
  EXPECT_EQ(l10n().GetTranslation("NoSuchTerm"), "NoSuchTerm");
  EXPECT_EQ(l10n().GetTranslation("NoSuchTerm"), "NoSuchTerm");
  // Asked for twice, logged once.
  EXPECT_EQ(log.CountContaining("L10N: missing term \"NoSuchTerm\" in Chinese"), 1);
  l10n().SetCurrentLanguage("English");
  EXPECT_EQ(l10n().GetTranslation("NoSuchTerm"), "NoSuchTerm");
  // One line for Chinese and one for English: the new language logs the term again.
  EXPECT_EQ(log.CountContaining("L10N: missing term \"NoSuchTerm\""), 2);
}

TEST_F(L10nTest, UnknownLanguageIsRefusedAndLogged) {
  // English is not the default, so the check below tells keeping the current language from falling
  // back to Chinese.
  l10n().SetCurrentLanguage("English");
  LogCapture log;
  EXPECT_FALSE(l10n().SetCurrentLanguage("Klingon"));
  EXPECT_EQ(l10n().CurrentLanguage(), "English");
  EXPECT_EQ(log.CountContaining("L10N: unknown language \"Klingon\""), 1);
}

TEST_F(L10nTest, ArabicTranslationsComeRightToLeftCorrected) {
  l10n().SetCurrentLanguage("Arabic");
  EXPECT_TRUE(l10n().IsRightToLeft());
  const nlohmann::json arabic = engine.content.ReadJson("l10n/Arabic.json");
  const std::string logical = arabic.at("Receive").get<std::string>();
  EXPECT_EQ(l10n().GetTranslation("Receive"), ToVisualOrder(logical));
  // Makes sure the correction changes this text at all; otherwise the comparison above would prove
  // nothing.
  EXPECT_NE(l10n().GetTranslation("Receive"), logical);
  // With false as the second argument the text comes as it is stored, in logical order.
  EXPECT_EQ(l10n().GetTranslation("Receive", false), logical);
}

TEST(RtlText, ReversesArabicIntoJoinedFormsAndKeepsDigitsLeftToRight) {
  // "مرحبا 123": logical meem reh hah beh alef, a space, then digits.
  const std::string visual = ToVisualOrder("\u0645\u0631\u062D\u0628\u0627 123");
  // Seen from the left: the digits in their own order, the space, then the word from its last letter, each
  // letter in its joined form (alef final, beh medial, hah initial, reh final, meem initial).
  EXPECT_EQ(Utf32(visual), U"123 \uFE8E\uFE92\uFEA3\uFEAE\uFEE3");
}

TEST(RtlText, HandlesLinesLigaturesLatinAndPlainText) {
  struct Case {
    const char* name;
    std::string logical;
    std::u32string visual;
  };
  // Reversing "{0}" alone would give "}0{". Mirroring the brackets as well restores the
  // placeholder, so it can still be filled in afterwards. With several lines, each is reversed by
  // itself and the line breaks stay in place.
  const Case cases[] = {
      {"lam-alef becomes one ligature", "\u0644\u0627", U"\uFEFB"},
      {"each line on its own, lines in order", "\u0628\u0628\n\u0628\u0627", U"\uFE90\uFE91\n\uFE8E\uFE91"},
      {"a Latin word keeps its order", "\u0628\u0639 iPhone", U"iPhone \uFECA\uFE91"},
      {"brackets are mirrored around a placeholder", "\u0628\u0639 {0}", U"{0} \uFECA\uFE91"},
      {"left-to-right text is unchanged", "Day 7", U"Day 7"},
      {"empty", "", U""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf32(ToVisualOrder(c.logical)), c.visual);
  }
  // These bytes are not valid UTF-8, and such text comes back unchanged.
  EXPECT_EQ(ToVisualOrder("\xFF\xFE broken"), "\xFF\xFE broken");
}

TEST_F(L10nTest, LocalizedTextFollowsTheLanguage) {
  Scene& scene = engine.scenes.CreateScene("Dialog");
  auto button = std::make_unique<SceneObject>("Receive");
  Text& text = button->AddComponent<Text>();
  auto& localized = button->AddComponent<LocalizedText>();
  localized.SetTerm("Receive");
  // Only the pointer moves, not the object, so text and localized stay valid. The term was set
  // before the object joined the scene, and the text is filled in by the time AddRoot returns.
  scene.AddRoot(std::move(button));
  EXPECT_EQ(text.text, "领取");

  l10n().SetCurrentLanguage("English");
  // The switch updates the text at once, with no frame in between.
  EXPECT_EQ(text.text, "Claim");
  localized.SetTerm("Received");
  EXPECT_EQ(localized.GetTerm(), "Received");
  EXPECT_EQ(text.text, "Claimed");
  l10n().SetCurrentLanguage("Arabic");
  EXPECT_EQ(text.text, l10n().GetTranslation("Received"));
}

TEST_F(L10nTest, HiddenLocalizedTextCatchesUpWhenShown) {
  Scene& scene = engine.scenes.CreateScene("Dialog");
  SceneObject& day = scene.AddRoot(std::make_unique<SceneObject>("Day1"));
  Text& text = day.AddComponent<Text>();
  day.AddComponent<LocalizedText>().SetTerm("Day1");
  EXPECT_EQ(text.text, "第1天");

  day.SetActive(false);
  l10n().SetCurrentLanguage("English");
  EXPECT_EQ(text.text, "第1天");  // hidden texts are not touched
  // Being shown again is enough to refresh the text; no further language change is needed.
  day.SetActive(true);
  EXPECT_EQ(text.text, "Day 1");
}

// One engine at a time: this test makes its own, on a content folder of its own.
TEST(LocalizedTextContent, LoadsItsTermFromContentAndStopsListeningWhenDestroyed) {
  TempDir dir("l10n-scene");
  // Copies the files directly inside the game's l10n folder, so the scene below uses real
  // translations.
  std::filesystem::copy(std::filesystem::path(SHOPKEEPER_CONTENT_DIR) / "l10n", dir / "l10n");
  dir.Write("scenes/Dialog.json", R"({"objects":[
      {"name":"Title","components":[{"type":"Text"},{"type":"LocalizedText","term":"Day2"}]}]})");
  Engine other(EngineOptions{dir.path()});
  Scene& scene = other.scenes.LoadScene("Dialog");
  SceneObject* title = scene.Find("/Title");
  EXPECT_EQ(title->GetComponent<LocalizedText>()->GetTerm(), "Day2");
  EXPECT_EQ(title->GetComponent<Text>()->text, "第2天");
  title->Destroy();
  // Runs a frame so that the destruction is carried out before the language changes.
  other.Frame(1.f / 60.f);
  // A listener left behind would reach the freed component here.
  EXPECT_TRUE(other.System<Localization>().SetCurrentLanguage("English"));
}

TEST(Localization, RemembersTheLanguageBetweenRunsOnTheSameSaveFile) {
  TempDir dir("l10n-save");
  const std::string save = (dir / "save.db").string();
  {
    // The inner block is the first run. Its engine is gone before the second one opens the same
    // file.
    Engine engine;
    engine.OpenSaveStore(save);
    EXPECT_EQ(engine.System<Localization>().CurrentLanguage(), "Chinese");
    engine.System<Localization>().SetCurrentLanguage("Arabic");
  }
  Engine engine;
  engine.OpenSaveStore(save);
  EXPECT_EQ(engine.System<Localization>().CurrentLanguage(), "Arabic");
  EXPECT_EQ(engine.saveStore().LoadString(Localization::kLanguageKey, ""), "Arabic");
}

TEST(Localization, ForgetsARememberedLanguageTheContentNoLongerHas) {
  Engine engine;
  // Saved before Localization is first asked for, as if by an earlier run. A name the content does
  // not offer gives way to Chinese.
  engine.saveStore().SaveString(Localization::kLanguageKey, "Klingon");
  EXPECT_EQ(engine.System<Localization>().CurrentLanguage(), "Chinese");
}

TEST(Localization, AFirstStartPicksTheSystemsLanguageAndRemembersIt) {
  struct Case {
    std::vector<std::string> locales;
    const char* language;
  };
  // The language code at the front decides, in either case of letters, so "ZH_tw" is Chinese. Only
  // the first locale counts: after "fr_FR" the "zh_CN" is not tried. A code that is not offered,
  // "C" or an empty text gives English.
  const Case cases[] = {
      {{"zh_CN.UTF-8"}, "Chinese"}, {{"zh-Hant"}, "Chinese"}, {{"ZH_tw"}, "Chinese"},
      {{"ar_EG.UTF-8"}, "Arabic"},  {{"ar"}, "Arabic"},       {{"en_GB.UTF-8"}, "English"},
      {{"C"}, "English"},           {{"POSIX"}, "English"},   {{"fr_FR", "zh_CN"}, "English"},  // the first decides
      {{"de", "ar"}, "English"},    {{""}, "English"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locales.front());
    // A new engine for each case has an empty store, which makes it a first start.
    Engine engine;
    engine.System<Localization>().SetSystemLocales(c.locales);
    EXPECT_EQ(engine.System<Localization>().CurrentLanguage(), c.language);
    // The choice is saved as soon as it is made, without a call to SetCurrentLanguage.
    EXPECT_EQ(engine.saveStore().LoadString(Localization::kLanguageKey, ""), c.language) << "remembered";
  }
}

TEST(Localization, ARememberedLanguageWinsOverTheSystems) {
  Engine engine;
  engine.saveStore().SaveString(Localization::kLanguageKey, "Chinese");
  engine.System<Localization>().SetSystemLocales({"ar_EG.UTF-8"});
  EXPECT_EQ(engine.System<Localization>().CurrentLanguage(), "Chinese");
}

TEST(Localization, BrokenTermFilesAreContentErrors) {
  struct Case {
    const char* name;
    std::string languages;
    std::string terms;
    const char* message;
  };
  // Places in Languages.json are counted from 0, so "/languages/1/name" is the second language.
  // French is listed, but only English.json is written.
  const Case cases[] = {
      {"a text that is not a string", R"({"languages":[{"name":"English"}]})", R"({"Receive": 3})",
       "l10n/English.json: the text of \"Receive\" is not a string"},
      {"no languages", R"({"languages":[]})", "{}", "l10n/Languages.json: no languages"},
      {"a language without its file", R"({"languages":[{"name":"French"}]})", "{}", "French"},
      {"a language named by a number", R"({"languages":[{"name":"English"},{"name":7}]})", "{}",
       "l10n/Languages.json: /languages/1/name: expected a text"},
      {"no list of languages", R"({"languages":"English"})", "{}", "l10n/Languages.json: /languages: expected a list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the engine and so destroyed after it. The next case then starts with an
    // empty folder of the same name.
    TempDir dir("l10n-broken");
    dir.Write("l10n/Languages.json", c.languages);
    dir.Write("l10n/English.json", c.terms);
    Engine engine(EngineOptions{dir.path()});
    try {
      engine.System<Localization>().GetTranslation("Receive");
      ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
      // The expected text may stand anywhere in the message, as the French case gives only a word
      // of it.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // The run ends on it, as on any broken content.
    EXPECT_NE(engine.content.failure().find(c.message), std::string::npos) << engine.content.failure();
  }
}
