/*
 * Exercises the tween system through real engine frames: eases, loops, delays, time scale, kills,
 * playback control, transform tweens, paths and sequences. The fixture builds an engine with one
 * scene and one box, and a helper makes tweens of a plain float owned by that box. Tests set up a
 * tween, advance time in fixed frames with Run, then compare values and callback counts. Handles
 * are used for whatever is asked after a tween may have been killed, since completion kills it by
 * default.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/tween/Tweens.h"

using namespace platform;

namespace {

// A power of two, so that frame times add up exactly and loop boundaries fall on frames.
constexpr float kStep = 1.f / 16.f;
// Tolerance for values on the way; where a tween has landed, many tests ask for the exact end
// value instead.
constexpr float kEps = 1e-4f;

// How often each callback fired; one instance is shared by the four callbacks that Counted
// installs.
struct Calls {
  int complete = 0;
  int step = 0;
  int rewind = 0;
  int update = 0;
};

// Returns the tween under its own type, so this works for value tweens and sequences alike. The
// callbacks hold a reference to calls, which must therefore outlive any frame in which the tween
// can still fire.
template <class T>
T& Counted(T& tween, Calls& calls) {
  tween.OnComplete([&calls] { ++calls.complete; });
  tween.OnStepComplete([&calls] { ++calls.step; });
  tween.OnRewind([&calls] { ++calls.rewind; });
  tween.OnUpdate([&calls] { ++calls.update; });
  return tween;
}

class TweenTest : public ::testing::Test {
 protected:
  TweenTest()
      : scene(engine.scenes.CreateScene("Tweens")), box(scene.AddRoot(std::make_unique<SceneObject>("Box"))) {}

  // Rounds to whole frames: 0.75 s is 12 frames of 1/16 s. Pass multiples of kStep, or the time
  // that really passes differs from the argument.
  void Run(float seconds) {
    const long frames = std::lround(seconds / kStep);
    for (long i = 0; i < frames; ++i) engine.Frame(kStep);
  }

  /// A tween of `value` owned by `box`.
  ValueTween<float>& Float(float end, float duration) {
    auto& t = Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
    // Ties the tween to the box, so killing the box's tweens finds it even though it only writes a
    // float.
    t.SetTarget(box);
    return t;
  }

  TweenSystem& system() { return engine.System<TweenSystem>(); }

  // The order of these members matters: the scene is made from the engine and the box from the
  // scene.
  Engine engine;
  Scene& scene;
  SceneObject& box;
  float value = 0.f;
};

}  // namespace

// --- Eases ----------------------------------------------------------------------------------------------------

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutBack, Ease::Flash}) {
    EXPECT_EQ(EvaluateEase(e, 0.f), 0.f) << int(e);
    EXPECT_EQ(EvaluateEase(e, 1.f), 1.f) << int(e);
    // Time outside 0 to 1 is clamped, also for OutBack, whose curve leaves that range of values in
    // between.
    EXPECT_EQ(EvaluateEase(e, -0.5f), 0.f) << int(e);
    EXPECT_EQ(EvaluateEase(e, 1.5f), 1.f) << int(e);
  }
}

TEST(Ease, CurvesMatchTheirDefinitions) {
  // Worked out here independently of the library. At t = 0.5 it gives 1 - 0.3377 + 0.4254, about
  // 1.0877, so the value is already past the end.
  const auto outBack = [](float t) {
    const float s = 1.70158f;
    return 1.f + (s + 1.f) * std::pow(t - 1.f, 3.f) + s * std::pow(t - 1.f, 2.f);
  };
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // OutQuad is 1 - (1 - t)², so 0.1 gives 0.19. Flash runs in three straight legs, 0 to 1, back to
  // 0 and up to 1 again, turning at one third and two thirds.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutQuad, 0.1f, 0.19f},
      {Ease::OutBack, 0.5f, outBack(0.5f)},
      {Ease::OutBack, 0.9f, outBack(0.9f)},
      {Ease::Flash, 1.f / 6.f, 0.5f},
      {Ease::Flash, 1.f / 3.f, 1.f},
      {Ease::Flash, 0.5f, 0.5f},
      {Ease::Flash, 2.f / 3.f, 0.f},
      {Ease::Flash, 5.f / 6.f, 0.5f},
  };
  for (const Case& c : cases) EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << int(c.ease) << " " << c.t;
}

TEST(Ease, OutBackOvershootsBeforeSettling) {
  float peak = 0.f;
  // The curve peaks at about 1.10 near t = 0.58, and steps of 0.01 come close enough to fall
  // within the bounds below.
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, EvaluateEase(Ease::OutBack, i / 100.f));
  EXPECT_GT(peak, 1.09f);
  EXPECT_LT(peak, 1.11f);
}

// --- Single tweens -------------------------------------------------------------------------------------------

TEST_F(TweenTest, EachEaseEndsExactlyOnTheEndValue) {
  for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutBack, Ease::Flash}) {
    value = 2.f;
    Calls calls;
    TweenHandle h = Counted(Float(7.f, 0.5f).SetEase(e), calls);
    // Runs a quarter second beyond the duration, so surplus time must neither push the value past
    // its end nor complete the tween twice.
    Run(0.75f);
    EXPECT_EQ(value, 7.f) << int(e);
    EXPECT_EQ(calls.complete, 1) << int(e);
    EXPECT_FALSE(h.IsActive()) << "completed tweens are killed by default";
  }
}

TEST_F(TweenTest, OutBackTweenExceedsItsEndBeforeSettling) {
  Float(1.f, 1.f).SetEase(Ease::OutBack);
  float peak = 0.f;
  // Twenty frames are 1.25 s, enough to pass the end. The bound on the peak is looser than for the
  // bare curve, as only whole frames are sampled.
  for (int i = 0; i < 20; ++i) {
    engine.Frame(kStep);
    peak = std::max(peak, value);
  }
  EXPECT_GT(peak, 1.05f);
  EXPECT_EQ(value, 1.f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Float(10.f, 1.f);
  Run(0.5f);
  // Half way, OutQuad has covered 0.75 of the distance; a linear tween would stand at 5.
  EXPECT_NEAR(value, 7.5f, kEps);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenFirstRunsNotWhenMade) {
  Float(10.f, 1.f).SetEase(Ease::Linear);
  value = 4.f;  // changed after creation, before the first step
  Run(0.5f);
  // Half way from 4 to 10 is 7. Had the start been read at creation, this would be 5.
  EXPECT_NEAR(value, 7.f, kEps);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  value = 3.f;
  // The given end of 2 is added to the start of 3.
  Float(2.f, 0.5f).SetRelative();
  Run(1.f);
  EXPECT_EQ(value, 5.f);
}

TEST_F(TweenTest, DelayHoldsTheTweenBeforeItStarts) {
  value = 1.f;
  Calls calls;
  Counted(Float(3.f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f), calls);
  Run(0.25f);
  EXPECT_EQ(value, 1.f);
  // The waiting time does not count as updating, so no update callback fires during it.
  EXPECT_EQ(calls.update, 0);
  Run(0.5f);  // 0.25 s into the run
  // Half of the 0.5 s has run, which is half way from 1 to 3.
  EXPECT_NEAR(value, 2.f, kEps);
  Run(0.25f);
  EXPECT_EQ(value, 3.f);
  EXPECT_EQ(calls.complete, 1);
}

TEST_F(TweenTest, ZeroDurationTweenFinishesOnItsFirstStep) {
  Calls calls;
  Counted(Float(5.f, 0.f), calls);
  // A single frame has to set the end value and fire the completion, although there is no duration
  // to spread the change over.
  engine.Frame(kStep);
  EXPECT_EQ(value, 5.f);
  EXPECT_EQ(calls.complete, 1);
}

// --- Loops ---------------------------------------------------------------------------------------------------

TEST_F(TweenTest, RestartAndYoyoLoopsFollowTheirShape) {
  struct Sample {
    float at;
    float restart;
    float yoyo;
  };
  // 0 → 1 over 0.5 s, linear, four loops.
  const Sample samples[] = {
      {0.25f, 0.5f, 0.5f},  {0.375f, 0.75f, 0.75f}, {0.75f, 0.5f, 0.5f},
      {0.875f, 0.75f, 0.25f}, {1.25f, 0.5f, 0.5f},  {1.875f, 0.75f, 0.25f},
  };
  // At 0.875 s the second loop is 0.375 s in, or 0.75 of its length: a restart shows 0.75, a yoyo
  // running back shows 0.25. In odd loops both types agree.
  for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
    value = 0.f;
    Calls calls;
    Counted(Float(1.f, 0.5f).SetEase(Ease::Linear).SetLoops(4, type), calls);
    float now = 0.f;
    for (const Sample& s : samples) {
      // Samples are in rising order of time, so only the difference to the previous one is run.
      Run(s.at - now);
      now = s.at;
      EXPECT_NEAR(value, type == LoopType::Restart ? s.restart : s.yoyo, kEps) << "at " << s.at;
    }
    // Loops ended at 0.5, 1.0 and 1.5 s; the fourth ends at 2.0 s and fires both its step and the
    // completion.
    EXPECT_EQ(calls.step, 3);
    EXPECT_EQ(calls.complete, 0);
    Run(0.25f);
    EXPECT_EQ(calls.step, 4);
    EXPECT_EQ(calls.complete, 1);
    EXPECT_EQ(value, type == LoopType::Restart ? 1.f : 0.f) << "a yoyo of even loops ends where it started";
  }
}

TEST_F(TweenTest, StepCompleteCountsEveryLoop) {
  Calls calls;
  Counted(Float(1.f, 0.25f).SetLoops(3), calls);
  // Five frames, one past the first loop's end at 0.25 s. The later checks stand at 0.5625 and
  // 0.8125 s, again one frame past a boundary.
  Run(0.3125f);
  EXPECT_EQ(calls.step, 1);
  Run(0.25f);
  EXPECT_EQ(calls.step, 2);
  Run(0.25f);
  EXPECT_EQ(calls.step, 3);
  EXPECT_EQ(calls.complete, 1);
  Run(1.f);
  EXPECT_EQ(calls.step, 3);
}

TEST_F(TweenTest, YoyoReturnsToTheValueItStartedFrom) {
  // A badge pulse: grow to 1.05 and shrink back in two loops.
  box.transform().SetLocalScale(Vec3{0.9f});
  // Loops of 0.09 s end between frames. After 0.125 s the tween is 0.035 s into the way back, at
  // about 0.99, so the time left over from the first loop has to carry into the second.
  Tweens::Scale(box.transform(), 1.05f, 0.09f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  Run(0.125f);
  EXPECT_GT(box.transform().localScale().x, 0.9f);
  Run(0.125f);
  // Compared exactly, because a pulse that came back slightly off would drift when repeated.
  EXPECT_EQ(box.transform().localScale(), Vec3{0.9f});
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  Calls calls;
  TweenHandle h = Counted(Float(1.f, 0.25f).SetEase(Ease::Linear).SetLoops(-1), calls);
  // 10.125 s is 40.5 loops of 0.25 s: forty finished and one half done.
  Run(10.125f);
  EXPECT_EQ(calls.step, 40);
  EXPECT_EQ(calls.complete, 0);
  EXPECT_TRUE(h.IsPlaying());
  EXPECT_NEAR(h.ElapsedPercentage(), 0.5f, kEps) << "endless tweens report the current loop";
  EXPECT_NEAR(value, 0.5f, kEps);
  h.Complete();
  EXPECT_TRUE(h.IsPlaying()) << "an endless tween cannot be completed";
}

// --- Time ----------------------------------------------------------------------------------------------------

TEST_F(TweenTest, TimeScaleZeroFreezesTweensOnGameTimeOnly) {
  float real = 0.f;
  Float(1.f, 1.f).SetEase(Ease::Linear);
  // SetUpdate(true) puts this tween on real time, so it keeps running while the time scale is
  // zero.
  Tweens::To<float>([&] { return real; }, [&](float v) { real = v; }, 1.f, 1.f).SetEase(Ease::Linear).SetUpdate(true);
  Run(0.25f);
  engine.time.timeScale = 0.f;
  Run(0.5f);
  // The scaled tween stopped at 0.25 s, while the real-time one has seen all 0.75 s.
  EXPECT_NEAR(value, 0.25f, kEps);
  EXPECT_NEAR(real, 0.75f, kEps);
  engine.time.timeScale = 1.f;
  Run(0.25f);
  EXPECT_NEAR(value, 0.5f, kEps);
}

TEST_F(TweenTest, TweensFollowTheTimeScale) {
  Float(1.f, 1.f).SetEase(Ease::Linear);
  engine.time.timeScale = 0.5f;
  // One real second at half scale is half a second for the tween.
  Run(1.f);
  EXPECT_NEAR(value, 0.5f, kEps);
}

// --- Targets and kills ---------------------------------------------------------------------------------------

TEST_F(TweenTest, TweenOfAGoneTargetIsKilledSilently) {
  SceneObject& doomed = scene.AddRoot(std::make_unique<SceneObject>("Doomed"));
  Calls calls;
  TweenHandle move = Counted(Tweens::Move(doomed.transform(), Vec3{5.f, 0.f, 0.f}, 1.f), calls);
  // The part that scales the doomed object would only begin after 1 s. The object goes long before
  // that, and the whole sequence still has to end.
  SequenceHandle seq = Tweens::CreateSequence().Append(Float(1.f, 1.f)).Append(Tweens::Scale(doomed.transform(), 2.f, 1.f));
  Run(0.25f);
  doomed.Destroy();
  Run(0.25f);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(seq.IsActive()) << "a sequence dies with any of its targets";
  EXPECT_EQ(calls.complete, 0);
  // The float tween nested in the sequence goes too, although its own target, the box, is still
  // there.
  EXPECT_EQ(system().activeCount(), 0);
}

TEST_F(TweenTest, KillTweensOfKillsOnlyThatTargetsTweens) {
  SceneObject& other = scene.AddRoot(std::make_unique<SceneObject>("Other"));
  TweenHandle a = Tweens::Move(box.transform(), Vec3{1.f}, 1.f);
  TweenHandle b = Tweens::Scale(box.transform(), 2.f, 1.f);
  TweenHandle c = Tweens::Move(other.transform(), Vec3{1.f}, 1.f);
  Run(0.25f);
  EXPECT_TRUE(system().IsTweening(box));
  // Passing a transform finds the tweens of its object, and the return value is the number killed.
  EXPECT_EQ(Tweens::KillTweensOf(box.transform()), 2);
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());
  EXPECT_TRUE(c.IsActive());
  EXPECT_FALSE(system().IsTweening(box));
  // Taken after the kill, to show that later frames no longer move the box.
  const Vec3 frozen = box.transform().position();
  Run(0.25f);
  EXPECT_EQ(box.transform().position(), frozen);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
  Calls calls;
  TweenHandle h = Counted(Float(4.f, 1.f), calls);
  Run(0.25f);
  // The true argument runs the tween to its end, callbacks included, before it is killed.
  EXPECT_EQ(Tweens::KillTweensOf(box, true), 1);
  EXPECT_EQ(value, 4.f);
  EXPECT_EQ(calls.complete, 1);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, HandleOfAKilledTweenDoesNothing) {
  Calls calls;
  TweenHandle h = Counted(Float(4.f, 1.f), calls);
  Run(0.25f);
  h.Kill();
  const float at = value;
  // Calls through a handle whose tween is gone must be harmless: they change no value and fire no
  // callback.
  h.Restart();
  h.Complete();
  h.PlayBackwards();
  Run(0.5f);
  EXPECT_EQ(value, at);
  EXPECT_FALSE(h.IsActive());
  EXPECT_FALSE(h.IsPlaying());
  // A dead handle reports zero progress, not the progress at which the tween was killed.
  EXPECT_EQ(h.ElapsedPercentage(), 0.f);
  EXPECT_EQ(calls.complete, 0);
}

// --- Control -------------------------------------------------------------------------------------------------

TEST_F(TweenTest, NotAutoKilledTweenStaysAndRestartsFromItsStartValue) {
  value = 1.f;
  Calls calls;
  // Without auto-kill the finished tween stays active but no longer plays, which is what makes the
  // later restart possible.
  TweenHandle h = Counted(Float(3.f, 0.5f).SetEase(Ease::Linear).SetAutoKill(false), calls);
  Run(0.75f);
  EXPECT_EQ(value, 3.f);
  EXPECT_TRUE(h.IsActive());
  EXPECT_TRUE(h.IsComplete());
  EXPECT_FALSE(h.IsPlaying());
  h.Restart();
  EXPECT_EQ(value, 1.f) << "restart shows the start value at once";
  EXPECT_EQ(calls.rewind, 1);
  Run(0.25f);
  // Half way from the remembered start of 1 to 3.
  EXPECT_NEAR(value, 2.f, kEps);
  Run(0.5f);
  EXPECT_EQ(value, 3.f);
  // One completion from the first run and one from the run after the restart.
  EXPECT_EQ(calls.complete, 2);
  EXPECT_TRUE(h.IsActive());
}

TEST_F(TweenTest, PausedTweenRestartedLaterStartsFromTheValueThen) {
  // A fill ring: made paused, reset to 0 and restarted whenever the player steps in.
  value = 0.6f;
  TweenHandle h = Float(1.f, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).SetLoops(-1);
  // Paused before its first frame, so no start value has been read yet; 0.6 must not be taken as
  // the start.
  h.Pause();
  Run(0.5f);
  EXPECT_EQ(value, 0.6f);
  value = 0.f;
  h.Restart();
  Run(0.25f);
  // Half way from 0 to 1. Starting from the old 0.6 would give 0.8 here.
  EXPECT_NEAR(value, 0.5f, kEps);
  h.Pause();
  Run(0.25f);
  EXPECT_NEAR(value, 0.5f, kEps);
  h.Play();
  Run(0.125f);
  // Resumes where it was paused: 0.375 s of 0.5 s have now been played.
  EXPECT_NEAR(value, 0.75f, kEps);
}

TEST_F(TweenTest, PlayBackwardsRunsToTheStartAndFiresRewind) {
  value = 0.f;
  Calls calls;
  TweenHandle h = Counted(Float(1.f, 0.5f).SetEase(Ease::Linear).SetAutoKill(false), calls);
  Run(0.375f);
  h.PlayBackwards();
  Run(0.125f);
  // Forward for 0.375 s and back for 0.125 s leaves the tween at 0.25 s, half of its duration.
  EXPECT_NEAR(value, 0.5f, kEps);
  EXPECT_TRUE(h->IsBackwards());
  Run(0.5f);
  EXPECT_EQ(value, 0.f);
  // Rewind fires on reaching the start, not on turning round. Completion stays at zero because the
  // end was never reached.
  EXPECT_EQ(calls.rewind, 1);
  EXPECT_FALSE(h.IsPlaying());
  EXPECT_EQ(calls.complete, 0);
  // Asking again at the start must not set the tween playing.
  h.PlayBackwards();
  EXPECT_FALSE(h.IsPlaying()) << "already at its start";
}

TEST_F(TweenTest, RewindShowsTheStartAndPauses) {
  value = 2.f;
  Calls calls;
  TweenHandle h = Counted(Float(4.f, 1.f), calls);
  Run(0.5f);
  // Takes effect at once, without a frame, and the frames after it leave the value alone.
  h.Rewind();
  EXPECT_EQ(value, 2.f);
  EXPECT_FALSE(h.IsPlaying());
  EXPECT_EQ(calls.rewind, 1);
  Run(0.5f);
  EXPECT_EQ(value, 2.f);
}

TEST_F(TweenTest, CompleteJumpsToTheEndWithItsCallbacks) {
  Calls calls;
  TweenHandle h = Counted(Float(1.f, 0.25f).SetLoops(3).SetDelay(1.f), calls);
  // Called before any frame, so it skips the 1 s delay and still fires the step callback for all
  // three loops.
  h.Complete();
  EXPECT_EQ(value, 1.f);
  EXPECT_EQ(calls.step, 3);
  EXPECT_EQ(calls.complete, 1);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, CallbackRestartingItsOwnTweenKeepsItAlive) {
  int completions = 0;
  // Declared apart from the assignment, because the callback captures this handle by reference and
  // needs it filled in when it runs.
  TweenHandle h;
  h = Float(1.f, 0.25f).OnComplete([&] {
    // The restart happens inside the completion, so auto-kill must look at the tween after the
    // callback has returned. Completions one and two restart it, the third does not.
    if (++completions < 3) h.Restart();
  });
  Run(2.f);
  EXPECT_EQ(completions, 3);
  EXPECT_FALSE(h.IsActive()) << "auto-killed after the completion that did not restart it";
}

TEST_F(TweenTest, TweenMadeInACallbackStartsInTheNextStep) {
  float second = 0.f;
  TweenHandle made;
  Float(1.f, kStep).OnComplete([&] {
    made = Tweens::To<float>([&] { return second; }, [&](float v) { second = v; }, 1.f, 1.f).SetEase(Ease::Linear);
  });
  // The first tween lasts exactly one frame, so its completion creates the second one in the
  // middle of the system's step.
  engine.Frame(kStep);
  ASSERT_TRUE(made.IsActive());
  // The new tween must not advance in the frame that made it; one frame later it stands at 1/16 of
  // its second.
  EXPECT_EQ(made.ElapsedPercentage(), 0.f);
  EXPECT_EQ(second, 0.f);
  engine.Frame(kStep);
  EXPECT_NEAR(made.ElapsedPercentage(), kStep, kEps);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheTweenGoesOn) {
  std::vector<std::string> lines;
  // The listener writes into a local vector, so it has to be removed before the test returns.
  const int listener = Log::AddListener([&](std::string_view line) { lines.emplace_back(line); });
  int steps = 0;
  Float(1.f, 0.25f).SetLoops(2).OnStepComplete([&] {
    ++steps;
    throw std::runtime_error("broken step");
  });
  Run(1.f);
  Log::RemoveListener(listener);
  // The exception neither stops the loops nor repeats a callback: two loops, two steps and two
  // logged lines.
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(value, 1.f);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "broken step"), 2);
}

// --- Transform tweens ----------------------------------------------------------------------------------------

TEST_F(TweenTest, MovesWorldAndLocalPositions) {
  SceneObject& child = box.CreateChild("Child");
  box.transform().SetPosition(Vec3{10.f, 0.f, 0.f});
  Tweens::LocalMove(box.transform(), Vec3{10.f, 0.f, 4.f}, 0.5f);
  Run(0.5f);
  EXPECT_EQ(box.transform().localPosition(), (Vec3{10.f, 0.f, 4.f}));
  Tweens::Move(child.transform(), Vec3{0.f, 2.f, 0.f}, 0.5f);
  Run(0.5f);
  EXPECT_NEAR(glm::length(child.transform().position() - Vec3{0.f, 2.f, 0.f}), 0.f, kEps);
  // The parent stands at (10, 0, 4) without rotation or scale, so world (0, 2, 0) is local (-10,
  // 2, -4).
  EXPECT_NEAR(glm::length(child.transform().localPosition() - Vec3{-10.f, 2.f, -4.f}), 0.f, kEps);
}

TEST_F(TweenTest, AxisMoveLeavesTheOtherAxesFree) {
  box.transform().SetLocalPosition(Vec3{1.f, 0.f, 2.f});
  Tweens::LocalMoveY(box.transform(), 3.f, 0.5f).SetEase(Ease::Linear);
  Run(0.25f);
  // Changes x and z half way. A tween that wrote the whole vector would put back 1 and 2.
  box.transform().SetLocalPosition(Vec3{7.f, box.transform().localPosition().y, 8.f});
  Run(0.25f);
  EXPECT_EQ(box.transform().localPosition(), (Vec3{7.f, 3.f, 8.f}));
}

TEST_F(TweenTest, RotationTakesTheShortWayAndEndsOnTheTarget) {
  box.transform().SetEulerAngles(Vec3{0.f, 0.f, 0.f});
  Tweens::Rotate(box.transform(), Vec3{0.f, 270.f, 0.f}, 0.5f).SetEase(Ease::Linear);
  Run(0.25f);
  // From 0 to 270 degrees the short way is -90, so half way is -45, reported as 315.
  EXPECT_NEAR(box.transform().eulerAngles().y, 315.f, 0.01f) << "half way, turning through -45 degrees";
  Run(0.25f);
  const Quat end = EulerToQuat(Vec3{0.f, 270.f, 0.f});
  // A quaternion and its negative describe the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_NEAR(std::abs(glm::dot(box.transform().rotation(), end)), 1.f, 1e-6f);
}

TEST_F(TweenTest, LocalRotateAndScale) {
  SceneObject& child = box.CreateChild("Child");
  box.transform().SetEulerAngles(Vec3{0.f, 90.f, 0.f});
  child.transform().SetLocalEulerAngles(Vec3{30.f, 0.f, 0.f});
  // The parent is turned by 90 degrees, which must not enter into the result, since the end is
  // meant in the parent's space.
  Tweens::LocalRotate(child.transform(), Quat{1.f, 0.f, 0.f, 0.f}, 0.2f);
  Tweens::Scale(child.transform(), Vec3{1.f, 2.f, 3.f}, 0.2f);
  // The tweens last 0.2 s, which is not a whole number of frames, so the last frame must stop
  // exactly at the end values.
  Run(0.25f);
  EXPECT_EQ(child.transform().localRotation(), (Quat{1.f, 0.f, 0.f, 0.f}));
  EXPECT_EQ(child.transform().localScale(), (Vec3{1.f, 2.f, 3.f}));
}

// --- Paths ---------------------------------------------------------------------------------------------------

TEST_F(TweenTest, PathPassesEachWaypointAtItsShareOfTheDistance) {
  // Legs of 3 and 4 units over 0.875 s at constant speed: the corner is reached at 3/7 of the time.
  std::vector<Vec3> seen;
  Tweens::Path(box.transform(), {Vec3{3.f, 0.f, 0.f}, Vec3{3.f, 4.f, 0.f}}, 0.875f)
      .SetEase(Ease::Linear)
      .OnUpdate([&] { seen.push_back(box.transform().position()); });
  // Seven units in 0.875 s are 8 units per second, so the 3 units of the first leg take 0.375 s, a
  // whole number of frames.
  Run(0.375f);
  EXPECT_NEAR(glm::length(box.transform().position() - Vec3{3.f, 0.f, 0.f}), 0.f, kEps);
  Run(0.5f);
  EXPECT_EQ(box.transform().position(), (Vec3{3.f, 4.f, 0.f}));
  // Positions from all updates must lie on one of the two straight legs, so the path may not cut
  // or round off the corner.
  for (Vec3 p : seen) {
    const bool onFirstLeg = std::abs(p.y) < kEps && p.x >= -kEps && p.x <= 3.f + kEps;
    const bool onSecondLeg = std::abs(p.x - 3.f) < kEps && p.y >= -kEps && p.y <= 4.f + kEps;
    EXPECT_TRUE(onFirstLeg || onSecondLeg) << p.x << "," << p.y;
  }
}

TEST_F(TweenTest, PathEndsExactlyOnItsLastWaypointWhateverTheEase) {
  for (Ease e : {Ease::OutQuad, Ease::OutBack, Ease::Flash}) {
    // The path begins wherever the box is, so the previous round's end has to be undone.
    box.transform().SetPosition(Vec3{0.f});
    const std::vector<Vec3> arc{{0.3f, 1.1f, 0.2f}, {0.9f, 1.7f, 0.6f}, {1.7f, 0.4f, 1.3f}};
    Tweens::Path(box.transform(), arc, 0.3f).SetEase(e);
    Run(0.375f);
    // Compared exactly: OutBack runs past the end and Flash turns back on the way, yet the final
    // position must be the waypoint itself.
    EXPECT_EQ(box.transform().position(), arc.back()) << int(e);
  }
}

TEST_F(TweenTest, LocalPathRunsInTheParentsSpace) {
  SceneObject& child = box.CreateChild("Child");
  box.transform().SetPosition(Vec3{0.f, 0.f, 10.f});
  Tweens::LocalPath(child.transform(), {Vec3{1.f, 0.f, 0.f}, Vec3{1.f, 1.f, 0.f}}, 0.25f);
  Run(0.25f);
  EXPECT_EQ(child.transform().localPosition(), (Vec3{1.f, 1.f, 0.f}));
  // The parent's offset of 10 along z shows up only in the world position.
  EXPECT_EQ(child.transform().position(), (Vec3{1.f, 1.f, 10.f}));
}

// --- Sequences -----------------------------------------------------------------------------------------------

TEST_F(TweenTest, SequencePlayedForwardThenBackwardFiresRewindAtItsStart) {
  // A dialog: the backdrop fades in while the panel grows, both over 0.25 s.
  SceneObject& panel = box.CreateChild("Content");
  panel.transform().SetLocalScale(Vec3{0.f});
  value = 0.f;
  Calls calls;
  SequenceHandle dialog = Tweens::CreateSequence()
                              .Insert(0.f, Float(0.3f, 0.25f).SetEase(Ease::Linear))
                              .Insert(0.f, Tweens::Scale(panel.transform(), 1.f, 0.25f).SetEase(Ease::OutBack))
                              .SetAutoKill(false);
  // The callbacks go on the sequence itself, not on the tweens inside it.
  Counted(*dialog.get(), calls);
  // Paused before the first frame, so neither nested tween may touch its target yet.
  dialog.Pause();
  Run(0.5f);
  EXPECT_EQ(value, 0.f);

  dialog.PlayForward();
  Run(0.5f);
  EXPECT_EQ(value, 0.3f);
  EXPECT_EQ(panel.transform().localScale(), Vec3{1.f});
  EXPECT_EQ(calls.complete, 1);
  EXPECT_TRUE(dialog.IsActive());

  dialog.PlayBackwards();
  Run(0.125f);
  // Half of the way back from 0.3.
  EXPECT_NEAR(value, 0.15f, kEps);
  // Turning round at the end is not a rewind; that fires only once the start is reached.
  EXPECT_EQ(calls.rewind, 0);
  Run(0.25f);
  EXPECT_EQ(value, 0.f);
  EXPECT_EQ(panel.transform().localScale(), Vec3{0.f});
  EXPECT_EQ(calls.rewind, 1);
  EXPECT_FALSE(dialog.IsPlaying());
}

TEST_F(TweenTest, SequenceReversesFromWhereverItIs) {
  value = 0.f;
  Calls calls;
  SequenceHandle s = Counted(Tweens::CreateSequence().Append(Float(1.f, 1.f).SetEase(Ease::Linear)).SetAutoKill(false),
                             calls);
  Run(0.25f);
  // Turns round before the sequence has finished: 0.25 s forward and 0.125 s back leave it at
  // 0.125 s.
  s.PlayBackwards();
  Run(0.125f);
  EXPECT_NEAR(value, 0.125f, kEps);
  Run(0.125f);
  EXPECT_EQ(value, 0.f);
  EXPECT_EQ(calls.rewind, 1);
  s.PlayForward();
  Run(1.f);
  EXPECT_EQ(value, 1.f);
  EXPECT_EQ(calls.complete, 1);
}

TEST_F(TweenTest, AppendedTweensStartWhereThePreviousOnesLeftTheTarget) {
  // A coin: pops out, rests, then flies on.
  int landed = 0;
  // The timeline is a move until 0.25 s, a rest until 0.5 s and a second move until 1 s. Both
  // moves share a target, so the second must read its start when its turn comes, at (1, 0, 0), and
  // not when the sequence is built.
  Tweens::CreateSequence()
      .Append(Tweens::Move(box.transform(), Vec3{1.f, 0.f, 0.f}, 0.25f).SetEase(Ease::Linear))
      .AppendInterval(0.25f)
      .Append(Tweens::Move(box.transform(), Vec3{1.f, 2.f, 0.f}, 0.5f).SetEase(Ease::Linear))
      .OnComplete([&] { ++landed; });
  Run(0.375f);
  EXPECT_EQ(box.transform().position(), (Vec3{1.f, 0.f, 0.f}));
  Run(0.375f);
  // At 0.75 s the second move is half done, so only y has changed, from 0 to 1.
  EXPECT_NEAR(glm::length(box.transform().position() - Vec3{1.f, 1.f, 0.f}), 0.f, kEps);
  EXPECT_EQ(landed, 0);
  Run(0.25f);
  EXPECT_EQ(box.transform().position(), (Vec3{1.f, 2.f, 0.f}));
  EXPECT_EQ(landed, 1);
}

TEST_F(TweenTest, SequencePlacesTweensAndCallbacksOnItsTimeline) {
  std::vector<std::string> order;
  // The label is copied into the callback because the parameter is gone by the time it fires; the
  // list is shared by reference.
  auto mark = [&](std::string what) { return [&order, what] { order.push_back(what); }; };
  float other = 0.f;
  Sequence& s = Tweens::CreateSequence();
  // Join starts together with the tween appended before it, so that pair ends at 0.5 s, where the
  // appended callback lands. The inserted tween runs from 0.75 to 1 s and sets the total length.
  s.Append(Float(1.f, 0.25f).OnComplete(mark("first")))
      .Join(Tweens::To<float>([&] { return other; }, [&](float v) { other = v; }, 1.f, 0.5f).OnComplete(mark("joined")))
      .AppendCallback(mark("callback at 0.5"))
      .InsertCallback(0.125f, mark("callback at 0.125"))
      .Insert(0.75f, Float(5.f, 0.25f).OnComplete(mark("inserted")))
      .OnComplete(mark("sequence"));
  EXPECT_EQ(s.Duration(), 1.f);
  // Counts tweens only; the two callbacks on the timeline are not included.
  EXPECT_EQ(s.nestedCount(), 3);
  EXPECT_EQ(system().activeCount(), 1) << "nested tweens belong to the sequence";
  Run(1.f);
  // At 0.5 s a tween's end and a callback coincide, and the tween's completion comes first. The
  // sequence's own completion comes last.
  EXPECT_EQ(order, (std::vector<std::string>{"callback at 0.125", "first", "joined", "callback at 0.5", "inserted",
                                             "sequence"}));
  EXPECT_EQ(value, 5.f);
}

TEST_F(TweenTest, SequenceCallbacksFireOncePerCrossingInEitherDirection) {
  int atStart = 0;
  int atMiddle = 0;
  SequenceHandle s = Tweens::CreateSequence()
                         .InsertCallback(0.f, [&] { ++atStart; })
                         .InsertCallback(0.25f, [&] { ++atMiddle; })
                         .Append(Float(1.f, 0.5f))
                         .SetAutoKill(false);
  // Restarting at time zero must not use up the callback placed there; it fires when the first
  // frame moves off it.
  s.Restart();  // already at its start: nothing is crossed
  Run(1.f);
  EXPECT_EQ(atStart, 1);
  EXPECT_EQ(atMiddle, 1);
  s.PlayBackwards();
  Run(1.f);
  // Running back crosses both marks again, the one at time zero included.
  EXPECT_EQ(atStart, 2);
  EXPECT_EQ(atMiddle, 2);
  s.PlayForward();
  Run(0.125f);
  // An eighth of a second forward leaves the start mark behind but does not reach the one at 0.25
  // s.
  EXPECT_EQ(atStart, 3);
  EXPECT_EQ(atMiddle, 2);
}

TEST_F(TweenTest, NestedLoopsAndDelaysTakeTheirPlaceInTheSequence) {
  // The money message: scale up and back (two yoyo loops of 0.25 s), then fade out from 0.75 s.
  Sequence& s = Tweens::CreateSequence()
                    .Insert(0.f, Tweens::Scale(box.transform(), 2.f, 0.25f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo))
                    .Insert(0.5f, Float(1.f, 0.25f).SetDelay(0.25f));
  // The inserted tween begins at 0.5 s, waits 0.25 s and runs 0.25 s, so loops and delay both
  // count towards the length.
  EXPECT_EQ(s.Duration(), 1.f);
  Run(0.25f);
  EXPECT_EQ(box.transform().localScale(), Vec3{2.f});
  Run(0.5f);
  EXPECT_EQ(box.transform().localScale(), Vec3{1.f});
  // At 0.75 s the delay has just ended, so the float has not moved, while the scale finished its
  // way back at 0.5 s.
  EXPECT_EQ(value, 0.f);
  Run(0.25f);
  EXPECT_EQ(value, 1.f);
}

TEST_F(TweenTest, SequenceLoopsRestartOrYoyoItsTimeline) {
  for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
    value = 0.f;
    Calls calls;
    Counted(Tweens::CreateSequence().Append(Float(1.f, 0.5f).SetEase(Ease::Linear)).SetLoops(2, type), calls);
    Run(0.75f);
    // Half a loop in, both types show the same value, so the next check, at 0.875 s, is the one
    // that tells them apart.
    EXPECT_NEAR(value, 0.5f, kEps) << "half way back on a yoyo, half way again on a restart";
    Run(0.125f);
    EXPECT_NEAR(value, type == LoopType::Restart ? 0.75f : 0.25f, kEps);
    Run(0.125f);
    EXPECT_EQ(value, type == LoopType::Restart ? 1.f : 0.f);
    EXPECT_EQ(calls.step, 2);
    EXPECT_EQ(calls.complete, 1);
  }
}

TEST_F(TweenTest, CompletingASequenceRunsEveryTweenToItsEnd) {
  Calls nested;
  Sequence& s = Tweens::CreateSequence()
                    .Append(Tweens::Move(box.transform(), Vec3{1.f, 0.f, 0.f}, 0.5f))
                    .Append(Counted(Tweens::Move(box.transform(), Vec3{1.f, 1.f, 0.f}, 0.5f), nested));
  // No frame runs here. Both moves write the same position, so their ends must be applied in
  // timeline order for the later one to remain.
  s.Complete();
  EXPECT_EQ(box.transform().position(), (Vec3{1.f, 1.f, 0.f}));
  EXPECT_EQ(nested.complete, 1);
}

TEST_F(TweenTest, SequenceRefusesAdditionsOnceEitherHasStarted) {
  std::vector<std::string> lines;
  const int listener = Log::AddListener([&](std::string_view line) { lines.emplace_back(line); });
  Sequence& s = Tweens::CreateSequence().AppendInterval(1.f);
  // Starts the sequence, which from then on accepts nothing more.
  Run(0.25f);
  TweenHandle late = Float(1.f, 0.25f);
  s.Append(*late.get());
  TweenHandle running = Tweens::Scale(box.transform(), 2.f, 1.f);
  // One frame is enough for this tween to count as started, so even a new sequence must refuse it.
  engine.Frame(kStep);
  Tweens::CreateSequence().Append(*running.get());
  Log::RemoveListener(listener);
  EXPECT_EQ(s.Duration(), 1.f);
  EXPECT_EQ(s.nestedCount(), 0);
  EXPECT_FALSE(late->IsNested()) << "the tween stays on its own";
  EXPECT_FALSE(running->IsNested()) << "a tween that has run cannot join a sequence";
  // One logged line for each of the two refusals.
  EXPECT_EQ(lines.size(), 2u);
  Run(0.5f);
  // The refused tween was left running by itself and has reached its end.
  EXPECT_EQ(value, 1.f);
}

TEST_F(TweenTest, NestedTweenIgnoresItsOwnControls) {
  TweenHandle inner = Float(1.f, 0.5f).SetEase(Ease::Linear);
  Tweens::CreateSequence().Append(*inner.get());
  // Once nested, the tween is driven by the sequence alone, so neither the pause nor the kill may
  // take effect.
  inner.Pause();
  inner.Kill();
  Run(0.25f);
  EXPECT_NEAR(value, 0.5f, kEps);
  EXPECT_TRUE(inner.IsActive());
}
