/*
 * Checks sound from three sides: sources that play, stop and copy as their scene objects change,
 * the library of built-in clips, and the back end that does the playing. Most tests step an engine
 * by whole frames and ask a source whether it still plays, so a clip's length is measured in
 * frames and not by listening. The library tests need no engine and read the samples directly. The
 * content tests load a scene from a temporary folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.f / 60.f;

/// A clip of silence lasting `seconds`.
std::shared_ptr<const AudioClip> Tone(const std::string& name, float seconds) {
  // A vector built from a size alone is filled with zeros, hence the silence. Half a second makes
  // 22050 samples.
  return std::make_shared<const AudioClip>(name, std::vector<std::int16_t>(size_t(seconds * AudioClip::kSampleRate)));
}

class AudioTest : public ::testing::Test {
 protected:
  // `scene` is a reference and has to be bound here; this works because `engine` is declared
  // before it and so already exists.
  AudioTest() : scene(engine.scenes.CreateScene("Audio")) {}

  SceneObject& Speaker(const std::string& name = "Speaker") {
    return scene.AddRoot(std::make_unique<SceneObject>(name));
  }
  AudioSource& SourceOn(SceneObject& object, std::shared_ptr<const AudioClip> clip, bool loop = false) {
    auto& source = object.AddComponent<AudioSource>();
    // Switched off before the clip is set, so a source starts only when a test calls Play.
    source.SetPlayOnAwake(false);
    source.SetClip(std::move(clip));
    source.SetLoop(loop);
    return source;
  }
  /// Runs whole frames for about `seconds` of real time.
  void RunFor(float seconds) {
    // Rounds to the nearest whole frame: 0.45 s becomes 27 frames and 0.1 s becomes 6.
    for (int i = 0; i < int(std::lround(seconds / kFrame)); ++i) engine.Frame(kFrame);
  }

  Engine engine;
  Scene& scene;
};

}  // namespace

TEST_F(AudioTest, OneShotStopsAfterItsLengthInRealTimeEvenAtTimeScaleZero) {
  engine.time.timeScale = 0.f;
  AudioSource& source = SourceOn(Speaker(), Tone("Half", 0.5f));
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  // 27 frames leave the clip short of its half second, and the next 6 take it to 0.55 s. Each
  // check keeps about three frames away from the exact end.
  RunFor(0.45f);
  EXPECT_TRUE(source.isPlaying());
  RunFor(0.1f);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(engine.time.time, 0.0);  // game time stood still all along
}

TEST_F(AudioTest, EveryLibraryEffectPlaysForItsOwnLength) {
  for (std::string_view name : AudioClips::Names()) {
    // The music runs for at least a minute, which would mean thousands of frames for no further
    // insight.
    if (name == "BackgroundMusic") continue;
    SCOPED_TRACE(std::string(name));
    auto clip = engine.Service<AudioClips>().Get(name);
    AudioSource& source = SourceOn(Speaker(std::string(name)), clip);
    source.Play();
    // Stops two frames short of the end, and the next three frames go one past it, which leaves
    // room for lengths that are not a whole number of frames.
    RunFor(clip->length() - 2 * kFrame);
    EXPECT_TRUE(source.isPlaying());
    RunFor(3 * kFrame);
    EXPECT_FALSE(source.isPlaying());
  }
}

TEST_F(AudioTest, LoopingSourcePlaysUntilStopped) {
  AudioSource& source = SourceOn(Speaker(), Tone("Short", 0.1f), true);
  source.Play();
  // Twenty times the clip's length, so only looping can explain that it still plays.
  RunFor(2.f);
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  source.Stop();  // stopping a silent source is harmless
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, PlayRestartsFromTheBeginning) {
  AudioSource& source = SourceOn(Speaker(), Tone("Half", 0.5f));
  source.Play();
  RunFor(0.3f);
  // Without a restart the sound would end 0.2 s from here, and the check after the next 0.4 s
  // would find it silent.
  source.Play();
  RunFor(0.4f);  // 0.7 s after the first start, 0.4 s after the second
  EXPECT_TRUE(source.isPlaying());
  // Now 0.55 s after the second start, so the restarted sound has ended as well.
  RunFor(0.15f);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, SourcesOnOneObjectPlayIndependently) {
  SceneObject& speaker = Speaker();
  AudioSource& first = SourceOn(speaker, Tone("Long", 1.f));
  AudioSource& second = SourceOn(speaker, Tone("Long", 1.f));
  // The sources come back in the order they were added. The pointers also show that adding the
  // second did not move the first, so references to sources stay good as more are added.
  EXPECT_EQ(speaker.GetComponents<AudioSource>(), (std::vector<AudioSource*>{&first, &second}));

  first.Play();
  RunFor(0.5f);
  second.Play();
  EXPECT_TRUE(first.isPlaying());
  // The first source is now 1.1 s into its one-second clip, the second only 0.6 s.
  RunFor(0.6f);
  EXPECT_FALSE(first.isPlaying());
  EXPECT_TRUE(second.isPlaying());

  // A source added while the others sound (how a pool of effect sources grows) plays alongside them.
  AudioSource& third = SourceOn(speaker, Tone("Long", 1.f));
  third.Play();
  second.Stop();
  EXPECT_TRUE(third.isPlaying());
  EXPECT_FALSE(second.isPlaying());
}

TEST_F(AudioTest, CopiedSourceKeepsItsSettingsButIsSilent) {
  SceneObject& speaker = Speaker();
  AudioSource& original = SourceOn(speaker, Tone("Long", 1.f), true);
  original.SetVolume(0.4f);
  original.Play();
  // Cloned while the original sounds: clip, volume and loop are copied, the playing state is not.
  SceneObject& copy = scene.AddRoot(speaker.Clone());
  AudioSource* twin = copy.GetComponent<AudioSource>();
  ASSERT_NE(twin, nullptr);
  EXPECT_FALSE(twin->isPlaying());
  EXPECT_FLOAT_EQ(twin->volume(), 0.4f);
  EXPECT_TRUE(twin->loop());
  twin->Play();
  // The copy has a voice of its own, so stopping the original must not reach it.
  original.Stop();
  EXPECT_TRUE(twin->isPlaying());
}

TEST_F(AudioTest, VolumeIsClampedAndReachesAPlayingSound) {
  // static_cast checks nothing, so this relies on the engine starting with a SilentAudioBackend.
  // If the default back end changes, this line must change with it.
  auto& silent = static_cast<SilentAudioBackend&>(engine.System<AudioSystem>().backend());
  AudioSource& source = SourceOn(Speaker(), Tone("Long", 1.f));
  source.SetVolume(0.3f);
  source.Play();
  EXPECT_FLOAT_EQ(silent.VolumeOf(source.voice()), 0.3f);
  // A new volume has to reach the voice at once; no frame runs between setting and reading it.
  source.SetVolume(0.8f);
  EXPECT_FLOAT_EQ(silent.VolumeOf(source.voice()), 0.8f);
  // Volumes are held to 0..1, so 3 becomes 1 and -1 becomes 0.
  source.SetVolume(3.f);
  EXPECT_FLOAT_EQ(source.volume(), 1.f);
  source.SetVolume(-1.f);
  EXPECT_FLOAT_EQ(source.volume(), 0.f);
}

TEST_F(AudioTest, DisablingStopsAndPlayOnAwakeStartsOnEachEnable) {
  SceneObject& speaker = Speaker();
  // Made inactive first, so that clip and loop are in place before the source is enabled for the
  // first time. Play-on-awake is left at its default, which is what starts the sound on
  // activation.
  speaker.SetActive(false);
  auto& source = speaker.AddComponent<AudioSource>();
  source.SetClip(Tone("Long", 1.f));
  source.SetLoop(true);
  EXPECT_FALSE(source.isPlaying());
  speaker.SetActive(true);
  EXPECT_TRUE(source.isPlaying());
  source.SetEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  source.Play();  // a disabled source cannot play
  EXPECT_FALSE(source.isPlaying());
  // Starts again without a call to Play, because play-on-awake acts at every enable and not just
  // the first.
  source.SetEnabled(true);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioTest, DestroyedSourceFallsSilent) {
  SceneObject& speaker = Speaker();
  AudioSource& source = SourceOn(speaker, Tone("Long", 1.f), true);
  source.Play();
  // The id is copied beforehand, because the source itself must not be touched once its object has
  // been destroyed.
  const VoiceId voice = source.voice();
  speaker.Destroy();
  engine.Frame(kFrame);
  EXPECT_FALSE(engine.System<AudioSystem>().backend().IsPlaying(voice));
}

TEST(AudioClips, MakesEachGameClipOnceWithThePromisedLength) {
  struct Case {
    const char* name;
    float minSeconds, maxSeconds;
  };
  const Case cases[] = {{"BackgroundMusic", 60.f, 120.f}, {"GetMoney", 0.1f, 1.f}, {"UseMoney", 0.03f, 0.3f},
                        {"Give", 0.1f, 1.f},             {"PickUp", 0.05f, 0.5f}, {"Click", 0.02f, 0.2f},
                        {"Unlock", 0.5f, 2.f}};
  AudioClips clips;
  // Ties the table to the library: a clip added there without a row here fails the test.
  ASSERT_EQ(AudioClips::Names().size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto clip = clips.Get(c.name);
    ASSERT_NE(clip, nullptr);
    // Compares pointers: a second request must hand out the same clip, not make an equal one.
    EXPECT_EQ(clips.Get(c.name), clip);
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_EQ(clip->sampleRate(), 44100);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GE(clip->length(), c.minSeconds);
    EXPECT_LE(clip->length(), c.maxSeconds);
    // Holds in this simple form because the clips have a single channel.
    EXPECT_EQ(clip->samples().size(), size_t(clip->sampleCount()));
  }
  // An unknown name gives null and does not throw. Turning it into an error is left to the loading
  // of content, tested further down.
  EXPECT_EQ(clips.Get("Trumpet"), nullptr);
  EXPECT_FALSE(AudioClips::Has("Trumpet"));
}

TEST(AudioClips, EffectsAreAudibleAndFadeInAndOutWithoutClicks) {
  AudioClips clips;
  for (std::string_view name : AudioClips::Names()) {
    if (name == "BackgroundMusic") continue;
    SCOPED_TRACE(std::string(name));
    const auto samples = clips.Get(name)->samples();
    int peak = 0;
    // Widened to int before abs, so that -32768, which has no positive 16-bit counterpart, is
    // handled too.
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 16000);  // loud enough to be heard at the game's effect volumes
    // A jump between silence and a large first or last sample is heard as a click. The limits are
    // about 3% of full scale at the start and 1% at the end.
    EXPECT_LT(std::abs(int(samples.front())), 1000);
    EXPECT_LT(std::abs(int(samples.back())), 300);
  }
}

TEST(AudioClips, MusicLoopsWithoutASeam) {
  AudioClips clips;
  const auto samples = clips.Get("BackgroundMusic")->samples();
  // The yardstick comes from the music itself: the largest step between two neighbouring samples.
  int largestStep = 0;
  for (size_t i = 1; i < samples.size(); ++i)
    largestStep = std::max(largestStep, std::abs(int(samples[i]) - int(samples[i - 1])));
  // Wrapping from the last sample to the first is no bigger a step than any inside the music.
  EXPECT_LE(std::abs(int(samples.front()) - int(samples.back())), largestStep);
  // The end rings on: a loop that faded out at its end would pause at every repeat.
  int tail = 0;
  // Covers the last 4410 samples, a tenth of a second.
  for (size_t i = samples.size() - 4410; i < samples.size(); ++i) tail = std::max(tail, std::abs(int(samples[i])));
  EXPECT_GT(tail, 1000);
}

// A loop that repeats a part of itself sooner is heard as repeating sooner: at no shift shorter than a minute, in
// steps of an eighth note (the music's grid), does the music line up with itself.
TEST(AudioClips, MusicRunsMoreThanAMinuteBeforeItRepeats) {
  AudioClips clips;
  const auto samples = clips.Get("BackgroundMusic")->samples();
  const size_t n = samples.size();
  ASSERT_GE(n, size_t(60 * 44100));
  // The sum of squares gives a measure that grows with loudness, so the limit below need not
  // change if the music gets louder or softer.
  double energy = 0;
  for (std::int16_t s : samples) energy += double(s) * s;
  // An eighth note lasts 0.3 s, or 13230 samples, which gives 199 shifts below one minute.
  const size_t eighth = size_t(0.3 * 44100);
  for (size_t shift = eighth; shift < size_t(60 * 44100); shift += eighth) {
    double difference = 0;
    for (size_t i = 0; i < n; i += 7) {  // every seventh sample is plenty to tell
      // The index wraps round the end, as the loop does when it plays, so each shift compares the
      // whole piece.
      const double d = double(samples[i]) - samples[(i + shift) % n];
      difference += d * d;
    }
    // Two unrelated stretches differ by about twice the energy; a repeat by almost nothing.
    ASSERT_GT(difference * 7, 0.2 * energy) << "repeats after " << double(shift) / 44100 << " s";
  }
}

namespace {

/// A content folder in /tmp holding one scene.
class SceneFile {
 public:
  // The process id keeps test programs that run side by side apart. Within one process the folder
  // is the same each time, so only one SceneFile may exist at once.
  explicit SceneFile(const std::string& sceneJson)
      : root_(std::filesystem::temp_directory_path() / ("audio-content-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(root_ / "scenes");
    // The temporary stream closes at the end of this statement, so the file is complete before an
    // engine reads it.
    std::ofstream(root_ / "scenes" / "Shop.json") << sceneJson;
  }
  ~SceneFile() { std::filesystem::remove_all(root_); }
  std::string dir() const { return root_.string(); }

 private:
  std::filesystem::path root_;
};

}  // namespace

TEST(AudioSourceContent, LoadsItsClipByLibraryName) {
  SceneFile file(R"({"objects":[{"name":"Music","components":[
      {"type":"AudioSource","clip":"BackgroundMusic","volume":0.5,"loop":true,"playOnAwake":true},
      {"type":"AudioSource","clip":"Click","playOnAwake":false}]}]})");
  // Declared after `file`, so the engine is destroyed first and its content folder outlives it.
  Engine engine(EngineOptions{file.dir()});
  Scene& scene = engine.scenes.LoadScene("Shop");
  const auto sources = scene.Find("/Music")->GetComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  // The same pointer as the library's, so sources loaded from content share clips and do not hold
  // copies.
  EXPECT_EQ(sources[0]->clip(), engine.Service<AudioClips>().Get("BackgroundMusic"));
  EXPECT_FLOAT_EQ(sources[0]->volume(), 0.5f);
  EXPECT_TRUE(sources[0]->loop());
  // No frame has run yet: play-on-awake takes effect while the scene loads.
  EXPECT_TRUE(sources[0]->isPlaying());
  EXPECT_EQ(sources[1]->clip()->name(), "Click");
  EXPECT_FALSE(sources[1]->isPlaying());
}

TEST(AudioSourceContent, UnknownClipNameIsAContentError) {
  SceneFile file(R"({"objects":[{"name":"Music","components":[{"type":"AudioSource","clip":"Trumpet"}]}]})");
  Engine engine(EngineOptions{file.dir()});
  // Caught by hand because the message matters as well as the type: it has to name the clip that
  // was not found.
  try {
    engine.scenes.LoadScene("Shop");
    FAIL() << "the scene loaded";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("unknown audio clip \"Trumpet\""), std::string::npos) << e.what();
  }
}

namespace {

/// A back end that writes down what it is asked to do.
class RecordingBackend final : public AudioBackend {
 public:
  explicit RecordingBackend(std::shared_ptr<std::vector<std::string>> calls) : calls_(std::move(calls)) {}
  void Start(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop) override {
    calls_->push_back("Start " + std::to_string(voice) + " " + clip->name() + " " + Percent(volume) +
                     (loop ? " loop" : " once"));
    playing_ = voice;
  }
  void Stop(VoiceId voice) override { calls_->push_back("Stop " + std::to_string(voice)); }
  void SetVolume(VoiceId voice, float volume) override {
    calls_->push_back("SetVolume " + std::to_string(voice) + " " + Percent(volume));
  }
  // Answers only for the voice started last. A stop shows in the list of calls, not here.
  bool IsPlaying(VoiceId voice) const override { return voice == playing_; }
  void StopAll() override { calls_->push_back("StopAll"); }

 private:
  // Whole percentages give short, exact text to compare: 0.25 becomes "25%".
  static std::string Percent(float v) { return std::to_string(std::lround(v * 100)) + "%"; }
  std::shared_ptr<std::vector<std::string>> calls_;  // shared: the engine outlives the test's locals
  VoiceId playing_ = 0;
};

}  // namespace

TEST_F(AudioTest, SourcesTalkToTheInstalledBackEnd) {
  AudioSource& before = SourceOn(Speaker(), Tone("Long", 1.f), true);
  before.Play();
  auto calls = std::make_shared<std::vector<std::string>>();
  // The looping sound is not carried over. The full list compared at the end starts with "Ding",
  // so the new back end was asked neither to resume nor to stop the old sound.
  engine.System<AudioSystem>().SetBackend(std::make_unique<RecordingBackend>(calls));
  EXPECT_FALSE(before.isPlaying());  // what the old back end played is gone with it

  AudioSource& source = SourceOn(Speaker("Other"), Tone("Ding", 0.2f));
  // Set while nothing plays, so it sends no call of its own; the value travels with Start as 50%.
  source.SetVolume(0.5f);
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  source.SetVolume(0.25f);
  source.Stop();
  // Read after Stop, which is fine because the source keeps the id of its last voice.
  const std::string voice = std::to_string(source.voice());
  EXPECT_EQ(*calls, (std::vector<std::string>{"Start " + voice + " Ding 50% once", "SetVolume " + voice + " 25%",
                                             "Stop " + voice}));
}
