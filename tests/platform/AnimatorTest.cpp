/*
 * Feeds controller JSON to an Animator and steps an engine to check how states, parameters,
 * transitions and clip time act on each other. The fixture puts a small controller on an object
 * called "Mode", and a listener records the name of each state entered. The first frame enters the
 * default state unless Play has already chosen one; later frames advance the state's time and take
 * at most one transition. The remaining tests cover the parser's error messages, the integer
 * comparisons and a controller loaded from files on disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/Animator.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.f / 60.f;

/// The customer's controller in miniature: walking, browsing with four variants, a money spin and a one-shot.
const char* const kCustomerController = R"({
  "clips": [{"name": "Idle", "length": 2.0}, {"name": "Walk", "length": 0.8}, {"name": "Money", "length": 1.5},
            {"name": "Browse", "length": 1.0}, {"name": "Wave", "length": 0.5, "loop": false},
            {"name": "Walk", "length": 9.0}],
  "parameters": {"Move": false, "Browse": false, "BrowseIndex": 0},
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk", "speed": 2},
             {"name": "Money", "clip": "Money"}, {"name": "Browse", "clip": "Browse", "hooks": ["PickBrowseVariant"]},
             {"name": "Browse2", "clip": "Browse"}, {"name": "Wave", "clip": "Wave"}, {"name": "Pose"}],
  "transitions": [
    {"from": "Idle", "to": "Walk", "bool": "Move", "value": true},
    {"from": "Walk", "to": "Idle", "bool": "Move", "value": false},
    {"from": "Idle", "to": "Browse", "bool": "Browse"},
    {"from": "Browse", "to": "Browse2", "when": [{"bool": "Browse"}, {"int": "BrowseIndex", "equals": 2}]},
    {"from": "*", "to": "Idle", "int": "BrowseIndex", "greater": 10},
    {"from": "Wave", "to": "Idle", "exitTime": 1.0}
  ]})";

/// A state hook as the customer has one: picks a browsing variant on entry.
class PickBrowseVariant : public AnimatorStateHook {
 public:
  // The transition from Browse to Browse2 needs BrowseIndex to equal 2, so this write is what lets
  // the next frame move on. The checks fail the test if the hook runs for another state or layer.
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layerIndex) override {
    EXPECT_EQ(state.name, "Browse");
    EXPECT_EQ(layerIndex, 0);
    animator.SetInteger("BrowseIndex", 2);
  }
};

std::shared_ptr<const AnimatorController> Controller(const char* json) {
  // The hook has to be registered before the JSON is read, because a controller that names an
  // unknown hook is rejected. The registry is global, and each call here registers the same name
  // again.
  AnimatorStateHooks::Global().Register<PickBrowseVariant>("PickBrowseVariant");
  return std::make_shared<const AnimatorController>(AnimatorController::FromJson(nlohmann::json::parse(json)));
}

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    SceneObject& mode = engine.scenes.CreateScene("Shop").AddRoot(std::make_unique<SceneObject>("Mode"));
    animator = &mode.AddComponent<Animator>();
    animator->SetController(Controller(kCustomerController));
    // Added before any frame runs, so the entry into the default state is recorded too.
    animator->AddStateEnterListener([this](Animator&, const AnimatorStateInfo& s) { entered.push_back(s.name); });
  }
  void RunFor(float seconds) {
    // Rounding keeps a quotient just below a whole number from losing a frame in the cast; 0.45 s
    // is 27 frames.
    for (int i = 0; i < int(std::lround(seconds / kFrame)); ++i) engine.Frame(kFrame);
  }

  Engine engine;
  Animator* animator = nullptr;
  std::vector<std::string> entered;
};

}  // namespace

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndKeepWhatIsSet) {
  EXPECT_FALSE(animator->GetBool("Move"));
  EXPECT_EQ(animator->GetInteger("BrowseIndex"), 0);
  animator->SetBool("Move", true);
  animator->SetInteger("BrowseIndex", 3);
  EXPECT_TRUE(animator->GetBool("Move"));
  EXPECT_EQ(animator->GetInteger("BrowseIndex"), 3);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreLoggedOnceAndIgnored) {
  std::vector<std::string> lines;
  const int id = Log::AddListener([&](std::string_view l) { lines.emplace_back(l); });
  // Two writes and a read of "Serve" give one log line between them; the write and the read of
  // "Move" as an integer share another.
  animator->SetBool("Serve", true);
  animator->SetBool("Serve", true);
  EXPECT_FALSE(animator->GetBool("Serve"));
  animator->SetInteger("Move", 5);  // "Move" is a bool
  EXPECT_EQ(animator->GetInteger("Move"), 0);
  // The rejected 5 must not turn up as true in the bool either.
  EXPECT_FALSE(animator->GetBool("Move"));
  // The listener holds a reference to the local list, so it has to go before the test ends.
  Log::RemoveListener(id);
  EXPECT_EQ(lines, (std::vector<std::string>{"ANIMATOR: /Mode has no bool parameter \"Serve\"",
                                             "ANIMATOR: /Mode has no integer parameter \"Move\""}));
}

TEST_F(AnimatorTest, EntersTheDefaultStateAtTheFirstFrame) {
  EXPECT_EQ(animator->currentStateName(), "");
  engine.Frame(kFrame);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  // The frame that enters the default state does not also advance it, so its time is still 0.
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.f);
  EXPECT_EQ(entered, (std::vector<std::string>{"Idle"}));
}

TEST_F(AnimatorTest, BoolParameterSwitchesBetweenIdleAndWalk) {
  engine.Frame(kFrame);
  animator->SetBool("Move", true);
  engine.Frame(kFrame);
  EXPECT_EQ(animator->currentStateName(), "Walk");
  engine.Frame(kFrame);
  EXPECT_EQ(animator->currentStateName(), "Walk");
  animator->SetBool("Move", false);
  engine.Frame(kFrame);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Walk", "Idle"}));
}

TEST_F(AnimatorTest, StateHookRunsOnEntryAndItsParameterDrivesTheNextTransition) {
  engine.Frame(kFrame);
  // The transition from Idle to Browse gives no "value", which means it waits for true.
  animator->SetBool("Browse", true);
  engine.Frame(kFrame);
  EXPECT_EQ(animator->currentStateName(), "Browse");
  EXPECT_EQ(animator->GetInteger("BrowseIndex"), 2);  // set by the hook
  engine.Frame(kFrame);  // one transition a frame: Browse2 follows in the next
  EXPECT_EQ(animator->currentStateName(), "Browse2");
  EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Browse", "Browse2"}));
}

TEST_F(AnimatorTest, TransitionsFromAnyStateAndOnExitTime) {
  animator->Play("Money");
  animator->SetInteger("BrowseIndex", 11);
  engine.Frame(kFrame);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  engine.Frame(kFrame);  // an any-state transition does not re-enter the state it leads to
  EXPECT_EQ(entered, (std::vector<std::string>{"Money", "Idle"}));

  // Back to 0 first, or the transition from "*" would pull the animator out of "Wave" before its
  // time.
  animator->SetInteger("BrowseIndex", 0);
  animator->Play("Wave");
  // Wave lasts 0.5 s, so 27 frames reach 0.9 of it and 33 reach 1.1, past the exit time of 1.0.
  RunFor(0.45f);
  EXPECT_EQ(animator->currentStateName(), "Wave");
  RunFor(0.1f);
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

// A transition that waits for both a parameter and the state's time fires on whichever comes last, however long
// the animator has stood with neither changing.
TEST_F(AnimatorTest, AnExitTimeTransitionFiresWhenItsConditionAndItsTimeHaveBothCome) {
  // Exit times count clip lengths, so 2.0 is the end of the second loop of this 1 s clip. Both
  // transitions leave "Count" on opposite values of "Paid", so at most one of them can hold at a
  // time.
  animator->SetController(Controller(R"({
    "clips": [{"name": "Count", "length": 1.0}],
    "parameters": {"Paid": false},
    "states": [{"name": "Count", "clip": "Count"}, {"name": "Leave"}, {"name": "Early"}],
    "transitions": [{"from": "Count", "to": "Leave", "exitTime": 2.0, "bool": "Paid"},
                    {"from": "Count", "to": "Early", "exitTime": 0.5, "bool": "Paid", "value": false}]})"));
  animator->SetBool("Paid", true);  // the second transition never holds
  RunFor(1.9f);
  EXPECT_EQ(animator->currentStateName(), "Count");
  RunFor(0.2f);
  EXPECT_EQ(animator->currentStateName(), "Leave") << "the time came last";

  animator->Play("Count");
  animator->SetBool("Paid", false);
  RunFor(0.4f);
  EXPECT_EQ(animator->currentStateName(), "Count");
  animator->SetBool("Paid", true);  // past 0.5 the second would fire; now only the first can
  // The state now stands at 1.4, past 0.5 but short of 2.0, so nothing fires until "Paid" turns
  // false again.
  RunFor(1.0f);
  animator->SetBool("Paid", false);
  RunFor(kFrame);
  EXPECT_EQ(animator->currentStateName(), "Early") << "its time had come while its condition did not hold";
  // Starts at 3.0, past both exit times. "Paid" is still false here and must be set before the
  // next frame, or the second transition would fire instead.
  animator->Play("Count", 0, 3.f);
  animator->SetBool("Paid", true);
  RunFor(kFrame);
  EXPECT_EQ(animator->currentStateName(), "Leave") << "the condition came last";
}

TEST_F(AnimatorTest, PlayStartsAStateFromANormalisedTimeThatAdvancesWithGameTime) {
  animator->Play("Money", 0, 0.25f);
  EXPECT_EQ(animator->currentStateName(), "Money");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.25f);
  RunFor(0.75f);  // half of the 1.5 s clip
  EXPECT_NEAR(animator->normalizedTime(), 0.75f, 1e-4f);
  RunFor(1.5f);  // keeps counting past one loop
  EXPECT_NEAR(animator->normalizedTime(), 1.75f, 1e-4f);

  engine.time.timeScale = 0.f;
  RunFor(1.f);
  EXPECT_NEAR(animator->normalizedTime(), 1.75f, 1e-4f);
  engine.time.timeScale = 1.f;

  animator->SetBool("Move", true);  // else Walk would fall back to Idle at once
  animator->Play("Walk", -1, 0.f);  // speed 2 on a 0.8 s clip
  // 0.2 s * 2 / 0.8 s = 0.5. Layer -1 reaches the same single layer that the calls with 0 use.
  RunFor(0.2f);
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);
  animator->Play("Pose", -1, 0.3f);  // no clip: time stands
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.3f);
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesButStillPlaysOnRequest) {
  engine.Frame(kFrame);
  animator->SetEnabled(false);
  // On an enabled animator this would lead to Walk in the next frame; here 30 frames leave both
  // the state and its time alone.
  animator->SetBool("Move", true);
  RunFor(0.5f);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.f);

  animator->Play("Money", 0, 0.5f);  // how a landed money pile starts: play, then enable
  EXPECT_EQ(animator->currentStateName(), "Money");
  animator->SetEnabled(true);
  // 0.5 + 0.75 / 1.5 = 1.0. "Move" is still true, but no transition out of Money tests it.
  RunFor(0.75f);
  EXPECT_NEAR(animator->normalizedTime(), 1.f, 1e-4f);
}

TEST_F(AnimatorTest, StateEnterListenersCountEveryEntryUntilRemoved) {
  int count = 0;
  const int id = animator->AddStateEnterListener([&](Animator&, const AnimatorStateInfo&) { ++count; });
  animator->Play("Money", 0, 0.1f);
  animator->Play("Money", 0, 0.9f);  // replaying the current state enters it again
  EXPECT_EQ(count, 2);
  // Removes just the listener with this id; the fixture's own still records the third entry.
  animator->RemoveStateEnterListener(id);
  animator->Play("Idle");
  EXPECT_EQ(count, 2);
  EXPECT_EQ(entered, (std::vector<std::string>{"Money", "Money", "Idle"}));
}

TEST_F(AnimatorTest, PlayOfAnUnknownStateOrLayerChangesNothing) {
  animator->Play("Money");
  std::vector<std::string> lines;
  const int id = Log::AddListener([&](std::string_view l) { lines.emplace_back(l); });
  animator->Play("Dance");
  // "Idle" exists, so it is the layer that is refused here: the controller has layer 0 alone.
  animator->Play("Idle", 1);
  Log::RemoveListener(id);
  EXPECT_EQ(animator->currentStateName(), "Money");
  EXPECT_EQ(lines, (std::vector<std::string>{"ANIMATOR: /Mode has no state \"Dance\"", "ANIMATOR: /Mode has no layer 1"}));
}

TEST_F(AnimatorTest, ClipsKeepTheirContentOrderAndLengths) {
  const auto clips = animator->animationClips();
  // Six counts both clips named "Walk": a repeated clip name is kept, while a repeated state name
  // is an error.
  ASSERT_EQ(clips.size(), 6u);
  EXPECT_EQ(clips[2].name, "Money");
  EXPECT_FLOAT_EQ(clips[2].length, 1.5f);
  EXPECT_FALSE(clips[4].loop);
  EXPECT_TRUE(clips[0].loop);
  // The first clip of a name is the one a state plays.
  animator->Play("Walk");
  // This is the length of the clip itself; Walk's speed of 2 does not halve it to 0.4.
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().length, 0.8f);
}

TEST_F(AnimatorTest, TemplateCopyKeepsStateAndParametersButNotListeners) {
  animator->Play("Money", 0, 0.4f);
  animator->SetBool("Browse", true);
  // The copy is in no scene and has run no frame, so what it reports was copied and not played.
  auto copy = animator->gameObject().Clone();
  auto* twin = copy->GetComponent<Animator>();
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->currentStateName(), "Money");
  EXPECT_FLOAT_EQ(twin->normalizedTime(), 0.4f);
  EXPECT_TRUE(twin->GetBool("Browse"));
  entered.clear();
  twin->Play("Idle");
  EXPECT_TRUE(entered.empty());
}

// Each case breaks one rule and gives a piece of the message it expects. Matching a piece leaves
// the text around it free to change.
TEST(AnimatorController, RejectsBrokenContent) {
  struct Case {
    const char* name;
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {"no states", R"({"states": []})", "needs at least one state"},
      {"unknown clip", R"({"states": [{"name": "A", "clip": "Nope"}]})", "state \"A\" plays unknown clip \"Nope\""},
      {"duplicate state", R"({"states": [{"name": "A"}, {"name": "A"}]})", "duplicate state \"A\""},
      {"unknown hook", R"({"states": [{"name": "A", "hooks": ["Nope"]}]})", "unknown hook \"Nope\""},
      {"transition to nowhere", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})",
       "transition to unknown state \"B\""},
      {"unknown parameter",
       R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "bool": "Move"}]})",
       "unknown parameter \"Move\""},
      {"bool test of an integer",
       R"({"parameters": {"N": 0}, "states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "bool": "N"}]})",
       "does not fit the type of parameter \"N\""},
      {"integer test without a comparison",
       R"({"parameters": {"N": 0}, "states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "int": "N"}]})",
       "needs \"equals\""},
      {"parameter of another kind", R"({"parameters": {"F": 0.5}, "states": [{"name": "A"}]})",
       "must default to a bool or an integer"},
      {"unknown default state", R"({"states": [{"name": "A"}], "defaultState": "B"})", "unknown default state \"B\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Parsing happens inside the try as well, but the catch takes ContentError alone, so a typo in
    // a case's JSON fails the test and does not pass for a rejection.
    try {
      AnimatorController::FromJson(nlohmann::json::parse(c.json));
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(AnimatorController, IntegerConditionsCompareAsWritten) {
  struct Case {
    const char* comparison;
    int value;
    bool holds;
  };
  const Case cases[] = {{"equals", 3, true},   {"equals", 4, false},   {"notEquals", 4, true}, {"notEquals", 3, false},
                        {"greater", 4, true},  {"greater", 3, false},  {"less", 2, true},      {"less", 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.comparison) + " " + std::to_string(c.value));
    // The comparison is spliced in as a JSON key: "equals" gives {"from": "A", "to": "B", "int":
    // "N", "equals": 3}. The rows with the value 3 show that "greater" and "less" leave out the
    // limit itself.
    const std::string json = std::string(R"({"parameters": {"N": 0}, "states": [{"name": "A"}, {"name": "B"}],
        "transitions": [{"from": "A", "to": "B", "int": "N", ")") + c.comparison + R"(": 3}]})";
    Engine engine;
    auto& animator = engine.scenes.CreateScene("S").AddRoot(std::make_unique<SceneObject>("M")).AddComponent<Animator>();
    animator.SetController(std::make_shared<const AnimatorController>(AnimatorController::FromJson(nlohmann::json::parse(json))));
    animator.SetInteger("N", c.value);
    engine.Frame(kFrame);  // enters A
    // The first frame uses itself up on entering A, so the condition is first tested here.
    engine.Frame(kFrame);
    EXPECT_EQ(animator.currentStateName(), c.holds ? "B" : "A");
  }
}

TEST(AnimatorContent, LoadsItsControllerFromADataAsset) {
  // The process id keeps test processes that run side by side out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("animator-content-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "data");
  std::filesystem::create_directories(dir / "scenes");
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // engine reads it. Its name without the extension is what "asset:MoneyAnimator" refers to.
  std::ofstream(dir / "data" / "MoneyAnimator.json")
      << R"({"type": "AnimatorController", "value": {"clips": [{"name": "Money", "length": 1.25}],
                                                     "states": [{"name": "Money", "clip": "Money"}]}})";
  std::ofstream(dir / "scenes" / "Shop.json")
      << R"({"objects": [{"name": "Pile", "components": [{"type": "Animator", "controller": "asset:MoneyAnimator"}]}]})";
  {
    // The inner block ends the engine's life before the folder is removed.
    Engine engine(EngineOptions{dir.string()});
    Scene& scene = engine.scenes.LoadScene("Shop");
    auto* animator = scene.Find("/Pile")->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_EQ(animator->animationClips().size(), 1u);
    EXPECT_FLOAT_EQ(animator->animationClips()[0].length, 1.25f);
    engine.Frame(kFrame);
    EXPECT_EQ(animator->currentStateName(), "Money");
  }
  std::filesystem::remove_all(dir);
}
