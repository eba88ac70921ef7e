/*
 * Checks how JSON scenes, templates and data files become live objects, and which message a broken
 * one gives. The fixture registers its components and one asset type in the global registry and
 * writes content into a scratch folder, on which a test then starts an Engine. Failing scenes
 * mostly go through LoadError, which writes one scene, loads it and hands back the error text. A
 * file has to be written before the load that reads it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/ComponentRegistry.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

using namespace platform;

namespace {

// Has one field for each kind of value the tests load: a float, an int, a list of references and a
// single reference. The text in the JSON decides what a reference points at: "/Root/Leaf" is an
// object of the scene, "template:Wheel" a template.
struct Spinner : ComponentOf<Spinner> {
  float speed = 0.f;
  int turns = 0;
  std::vector<Ref<SceneObject>> targets;
  Ref<SceneObject> prefab;
};

// Carries no data: it is here for the requirements registered for it in the fixture's constructor.
struct Gauge : ComponentOf<Gauge> {};
struct BigGauge : ComponentOf<BigGauge, Gauge> {};

// An asset rather than a component, built from the "value" object of a file in data/.
struct Settings {
  int level = 0;
};

/// A content folder in /tmp with the files a test writes.
class ContentDir {
 public:
  // The process id keeps test processes that run side by side out of each other's folder.
  // Leftovers under the same name are cleared first, and the subfolders are made here because
  // Write cannot create them.
  ContentDir() : root_(std::filesystem::temp_directory_path() / ("content-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(root_);
    for (const char* d : {"scenes", "templates", "data"}) std::filesystem::create_directories(root_ / d);
  }
  ~ContentDir() { std::filesystem::remove_all(root_); }
  // The temporary stream closes at the end of the statement, so the text is on file before an
  // engine reads it. Writing the same path again replaces the old text, which LoadError relies on.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }
  std::string path() const { return root_.string(); }

 private:
  std::filesystem::path root_;
};

class ContentLoaderTest : public ::testing::Test {
 protected:
  ContentLoaderTest() {
    ComponentRegistry::Global()
        .Register<Spinner>("Spinner")
        .Field("speed", &Spinner::speed)
        .Field("turns", &Spinner::turns)
        .Field("targets", &Spinner::targets)
        .Field("prefab", &Spinner::prefab);
    // Paths start at the object that holds the Gauge: it needs a grandchild Needle under its child
    // Face, and a Spinner on Face itself.
    ComponentRegistry::Global().Register<Gauge>("Gauge").Requires("Face/Needle").Requires<Spinner>("Face");
    // With no path given, the Spinner has to sit on the BigGauge's own object.
    ComponentRegistry::Global().Register<BigGauge>("BigGauge").Base<Gauge>().Requires<Spinner>();
    ComponentRegistry::Global().RegisterAsset<Settings>(
        "Settings", [](const nlohmann::json& j) { return Settings{j.at("level").get<int>()}; });
    // The target is written from the template's own root, "/Wheel/Hub". In an instance it has to
    // lead to that instance's Hub instead.
    dir.Write("templates/Wheel.json",
              R"({"name":"Wheel","children":[{"name":"Hub"}],
                  "components":[{"type":"Spinner","speed":2,"targets":["/Wheel/Hub"]}]})");
    dir.Write("data/Config.json", R"({"type":"Settings","value":{"level":7}})");
  }
  // Returns the message of the ContentError that loading sceneText throws, or "" when it loads.
  // Each call starts a new engine, so nothing loaded for one case reaches the next. An exception
  // of another type is not caught and fails the test.
  std::string LoadError(const std::string& sceneText) {
    dir.Write("scenes/Broken.json", sceneText);
    Engine engine(EngineOptions{dir.path()});
    try {
      engine.scenes.LoadScene("Broken");
    } catch (const ContentError& e) {
      return e.what();
    }
    return "";
  }
  ContentDir dir;
};

}  // namespace

TEST_F(ContentLoaderTest, BuildsObjectsTemplatesAndReferences) {
  dir.Write("scenes/Main.json", R"({"objects":[
      {"name":"Root","position":[1,2,3],"children":[{"name":"Leaf","tag":"Player","layer":"Ob"}]},
      {"name":"Car","template":"Wheel","components":[{"type":"Spinner","turns":3}]},
      {"name":"Ref","components":[{"type":"Spinner","targets":["/Root/Leaf","/Car/Hub"],"prefab":"template:Wheel"}]}
  ]})");
  Engine engine(EngineOptions{dir.path()});
  Scene& scene = engine.scenes.LoadScene("Main");
  SceneObject* leaf = scene.Find("/Root/Leaf");
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->tag(), "Player");
  EXPECT_EQ(leaf->layer(), engine.layers.Find("Ob"));
  // Leaf gives no position of its own, so it stands where its parent Root does, at (1, 2, 3).
  EXPECT_EQ(leaf->transform().position(), Vec3(1, 2, 3));

  // The instance's Spinner entry patches the one from the template field by field: turns becomes
  // 3, while speed and targets, which it does not mention, keep the template's values.
  auto* car = scene.Find("Car")->GetComponent<Spinner>();
  EXPECT_EQ(car->speed, 2.f);  // from the template
  EXPECT_EQ(car->turns, 3);    // from the instance
  ASSERT_EQ(car->targets.size(), 1u);
  EXPECT_EQ(car->targets[0].get(), scene.Find("/Car/Hub"));  // the instance's own hub, not the template's

  auto* ref = scene.Find("Ref")->GetComponent<Spinner>();
  EXPECT_EQ(ref->targets[1].get(), scene.Find("/Car/Hub"));
  // The addresses are compared: a prefab reference leads to the template object itself, not to a
  // copy.
  EXPECT_EQ(ref->prefab.get(), &engine.content.Template("Wheel"));
  EXPECT_EQ(engine.content.Asset<Settings>("Config")->level, 7);
}

TEST_F(ContentLoaderTest, ErrorsNameTheFileAndTheObjectPath) {
  struct Case {
    const char* scene;
    const char* expected;
  };
  // A number may be valid JSON and still not fit its field: 1e12 is beyond an int, 1e300 and 1e39
  // are beyond a float's roughly 3.4e38, and each is refused rather than cut down. An object whose
  // name cannot be read appears as "?" in the path, so a bad name below A is reported at "/A/?".
  const Case cases[] = {
      {R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Nope"}]}]}]})",
       "scenes/Broken.json: /A/B: unknown component type \"Nope\""},
      {R"({"objects":[{"name":"A","components":[{"type":"Spinner","sped":1}]}]})",
       "scenes/Broken.json: /A: Spinner: unknown field \"sped\""},
      {R"({"objects":[{"name":"A","components":[{"type":"Spinner","targets":["/Missing"]}]}]})",
       "scenes/Broken.json: /A: Spinner.targets: [0]: no object at \"/Missing\""},
      {R"({"objects":[{"name":"A","components":[{"type":"Spinner","speed":"fast"}]}]})",
       "scenes/Broken.json: /A: Spinner.speed: "},
      {R"({"objects":[{"name":"A","position":[1,2]}]})", "scenes/Broken.json: /A: \"position\" must be"},
      {R"({"objects":[{"name":"A","colour":1}]})", "scenes/Broken.json: /A: unknown key \"colour\""},
      {R"({"objects":[{"name":"A","template":"Missing"}]})",
       "scenes/Broken.json: /A: templates/Missing.json: cannot be read"},
      {R"({"objects":[{"name":"A","components":[{"type":"Spinner","turns":1e12}]}]})",
       "scenes/Broken.json: /A: Spinner.turns: expected a whole number from -2147483648 to 2147483647, got "},
      {R"({"objects":[{"name":"A","components":[{"type":"Spinner","turns":2.5}]}]})",
       "scenes/Broken.json: /A: Spinner.turns: expected a whole number"},
      {R"({"objects":[{"name":"A","components":[{"type":"Spinner","speed":1e300}]}]})",
       "scenes/Broken.json: /A: Spinner.speed: expected a finite number, got "},
      {R"({"objects":[{"name":"A","position":[0,1e39,0]}]})",
       "scenes/Broken.json: /A: \"position\": expected a finite"},
      {R"({"objects":[)", "scenes/Broken.json: [json.exception.parse_error"},
      {R"({"layers":["Ob",7],"objects":[]})", "scenes/Broken.json: \"layers\" must list layer names"},
      {R"({"ignoreLayerTriggers":[["Nope","Default"]],"objects":[]})",
       "scenes/Broken.json: \"ignoreLayerTriggers\" must list pairs of declared layer names"},
      {R"({"ignoreLayerTriggers":["Default"],"objects":[]})",
       "scenes/Broken.json: \"ignoreLayerTriggers\" must list pairs of declared layer names"},
      {R"({"objects":[{"name":5}]})", "scenes/Broken.json: /?: \"name\": expected a text, got 5"},
      {R"({"objects":[{"name":"A","children":[{"name":["B"]}]}]})",
       "scenes/Broken.json: /A/?: \"name\": expected a text, got [\"B\"]"},
      {R"({"objects":[{"name":"A","template":3}]})", "scenes/Broken.json: /A: \"template\": expected a text, got 3"},
      {R"({"objects":[{"name":"A","tag":false}]})", "scenes/Broken.json: /A: \"tag\": expected a text, got false"},
      {R"({"objects":[{"name":"A","active":"yes"}]})",
       "scenes/Broken.json: /A: \"active\": expected true or false, got \"yes\""},
      {R"({"objects":[{"name":"A","template":"Wheel","patches":{"path":"Hub"}}]})",
       "scenes/Broken.json: /A: \"patches\" must be an array"},
      {R"({"objects":[{"name":"A","template":"Wheel","patches":[{"path":1}]}]})",
       "scenes/Broken.json: /A: \"path\": expected a text, got 1"},
      {R"({"objects":[{"name":"A","components":[{"type":"Spinner","prefab":12}]}]})",
       "scenes/Broken.json: /A: Spinner.prefab: expected a text, got 12"},
  };
  for (const Case& c : cases) {
    const std::string error = LoadError(c.scene);
    // rfind with position 0 matches only at the start, so this is a prefix test. A scene that
    // loads gives "" and fails it, since no expected text is empty.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error << "\nexpected prefix: " << c.expected;
  }
}

TEST_F(ContentLoaderTest, WhatAComponentRequiresOfItsObjectIsCheckedAtLoadEvenWhenHidden) {
  // Dial meets both of Gauge's requirements and is inactive. BadDial below has a Face but no
  // Needle in it.
  dir.Write("templates/Dial.json", R"({"name":"Dial","active":false,"components":[{"type":"Gauge"}],
      "children":[{"name":"Face","components":[{"type":"Spinner"}],"children":[{"name":"Needle"}]}]})");
  dir.Write("templates/BadDial.json",
            R"({"name":"BadDial","components":[{"type":"Gauge"}],"children":[{"name":"Face","children":[]}]})");
  struct Case {
    const char* scene;
    const char* expected;  // "": loads
  };
  // In order: a complete template; an inactive object, checked all the same; a Face with its
  // Needle but no Spinner; a BigGauge whose only Spinner is on Face, not on A; and a fault inside
  // a template, reported with the scene's path first and the template's after it.
  const Case cases[] = {
      {R"({"objects":[{"name":"A","template":"Dial"}]})", ""},
      {R"({"objects":[{"name":"A","active":false,"components":[{"type":"Gauge"}]}]})",
       "scenes/Broken.json: /A: Gauge needs \"Face/Needle\""},
      {R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Gauge"}],
          "children":[{"name":"Face","children":[{"name":"Needle"}]}]}]}]})",
       "scenes/Broken.json: /A/B: Gauge needs a Spinner on \"Face\""},
      {R"({"objects":[{"name":"A","template":"Dial","components":[{"type":"BigGauge"}]}]})",
       "scenes/Broken.json: /A: BigGauge needs a Spinner"},
      {R"({"objects":[{"name":"A","template":"BadDial"}]})",
       "scenes/Broken.json: /A: templates/BadDial.json: /BadDial: Gauge needs \"Face/Needle\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // The whole message is compared here, not just its start.
    EXPECT_EQ(LoadError(c.scene), c.expected);
  }
}

TEST_F(ContentLoaderTest, AnObjectWithMoreComponentsThanTheLimitIsAnError) {
  // Builds a scene with one instance of Wheel that lists count Spinner entries.
  const auto sceneWith = [](size_t count) {
    nlohmann::json components = nlohmann::json::array();
    // The JSON library turns a braced list of pairs that start with a string into an object, here
    // {"type":"Spinner"}.
    for (size_t i = 0; i < count; ++i) components.push_back({{"type", "Spinner"}});
    nlohmann::json object = {{"name", "A"}, {"template", "Wheel"}};
    object["components"] = components;
    nlohmann::json scene;
    scene["objects"] = nlohmann::json::array({object});
    return scene.dump();
  };
  // The template's own Spinner is patched by the first entry, so these count one each.
  EXPECT_EQ(LoadError(sceneWith(ContentLibrary::kMaxComponents)), "");
  // The limit and the count are spelled out in the text, so a change of kMaxComponents has to be
  // made here too.
  EXPECT_EQ(LoadError(sceneWith(ContentLibrary::kMaxComponents + 1)),
            "scenes/Broken.json: /A: an object may carry at most 64 components, this one has 65");
}

TEST_F(ContentLoaderTest, ContentNestedDeeperThanTheLimitIsAnErrorNotAStackOverflow) {
  // Far more levels than the limit of 64, and enough to exhaust the stack of a reader that calls
  // itself for each one.
  constexpr int kLevels = 200000;
  std::string scene = R"({"objects":[)";
  for (int i = 0; i < kLevels; ++i) scene += R"({"name":"A","children":[)";
  // Every level is closed again, so the text is well-formed JSON and its depth is the only thing
  // to complain about.
  for (int i = 0; i < kLevels; ++i) scene += "]}";
  scene += "]}";
  EXPECT_EQ(LoadError(scene), "scenes/Broken.json: nested deeper than 64 levels");
}

TEST_F(ContentLoaderTest, TheFirstBrokenFileOfTheRunIsRecordedWithTheWholeWayDown) {
  dir.Write("scenes/Broken.json", R"({"objects":[{"name":"A","template":"Bad"}]})");
  dir.Write("templates/Bad.json", R"({"name":"Bad","components":[{"type":"Spinner","turns":"three"}]})");
  dir.Write("scenes/Fine.json", R"({"objects":[{"name":"B"}]})");
  Engine engine(EngineOptions{dir.path()});
  EXPECT_EQ(engine.content.failure(), "");
  engine.scenes.LoadScene("Fine");
  EXPECT_EQ(engine.content.failure(), "");
  // No exception reaches the test from the asynchronous load. The error shows up in failure() once
  // a few frames have run.
  engine.scenes.LoadSceneAsync("Broken");
  for (int i = 0; i < 3; ++i) engine.Frame(1.f / 60.f);
  // The message goes from the outside in: scene file, object, template file, the template's
  // object, then the field.
  EXPECT_EQ(engine.content.failure().rfind("scenes/Broken.json: /A: templates/Bad.json: /Bad: Spinner.turns: ", 0), 0u)
      << engine.content.failure();
  // A later error is still thrown to its caller, but it does not replace the recorded one.
  EXPECT_THROW(engine.content.Template("Missing"), ContentError);
  EXPECT_EQ(engine.content.failure().rfind("scenes/Broken.json: ", 0), 0u) << "the first one stays";
}
