/*
 * Plays generated tones through MixerAudioBackend and asks it, voice by voice, what is still
 * sounding. The caller chooses the voice numbers, and starting, stopping and querying go by them.
 * Mixing runs in real time, so the tests that wait for a sound to end poll against a deadline. The
 * last test hands the backend to an engine and plays through AudioSource components, which bring
 * their own voices.
 */
#include "platform/sdl/MixerAudioBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

namespace {

using platform::AudioClip;
using platform::sdl::MixerAudioBackend;

// A square wave: samples 0 to 49 are -6000, 50 to 99 are 6000, and so on. The length is cut down
// to whole samples.
std::shared_ptr<const AudioClip> Tone(const char* name, float seconds) {
  const int n = int(seconds * float(AudioClip::kSampleRate));
  std::vector<std::int16_t> samples(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) samples[std::size_t(i)] = std::int16_t((i / 50) % 2 ? 6000 : -6000);
  return std::make_shared<const AudioClip>(name, std::move(samples));
}

// SDL's "dummy" sound driver mixes in real time without a sound card, so these run anywhere.
class MixerAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before Open(), because SDL reads the variable when it starts its sound driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    mixer = MixerAudioBackend::Open(why);
    if (!mixer) GTEST_SKIP() << "no sound driver at all: " << why;
  }
  void TearDown() override {
    // Already null when SetUp() skipped or a test gave the mixer away; resetting it then does
    // nothing.
    mixer.reset();
    unsetenv("SDL_AUDIODRIVER");
  }

  std::unique_ptr<MixerAudioBackend> mixer;
};

TEST_F(MixerAudio, VoicesPlayAtOnceAndStopOneByOne) {
  const auto clip = Tone("Hum", 2.f);
  mixer->Start(1, clip, 1.f, true);
  mixer->Start(2, clip, 0.5f, false);
  EXPECT_TRUE(mixer->IsPlaying(1));
  EXPECT_TRUE(mixer->IsPlaying(2));
  mixer->Stop(1);
  EXPECT_FALSE(mixer->IsPlaying(1));
  EXPECT_TRUE(mixer->IsPlaying(2)) << "the other voice goes on";
  mixer->SetVolume(2, 0.2f);
  mixer->Stop(7);  // never played: harmless
  mixer->StopAll();
  EXPECT_FALSE(mixer->IsPlaying(2));
}

TEST_F(MixerAudio, AOneShotEndsWhenItsClipHasPlayedThrough) {
  mixer->Start(1, Tone("Tick", 0.05f), 1.f, false);
  ASSERT_TRUE(mixer->IsPlaying(1));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // If the voice never ended, the loop would give up after three seconds and the check below would
  // fail instead of the run hanging.
  while (mixer->IsPlaying(1) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(mixer->IsPlaying(1));
}

TEST_F(MixerAudio, RestartingAVoiceReplacesItsSoundAndAnyNumberPlayAtOnce) {
  const auto clip = Tone("Hum", 2.f);
  mixer->Start(1, clip, 1.f, true);
  mixer->Start(1, Tone("Tick", 0.05f), 1.f, false);  // the loop is replaced by the one-shot
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (mixer->IsPlaying(1) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(mixer->IsPlaying(1)) << "the restarted voice ended with its new clip";
  for (platform::VoiceId v = 2; v < 40; ++v) mixer->Start(v, clip, 1.f, true);
  for (platform::VoiceId v = 2; v < 40; ++v) EXPECT_TRUE(mixer->IsPlaying(v)) << v;
  // Voices 2 to 39 are looping by now. Should 100 be given what 5 leaves free, 5 must still not
  // answer for its sound.
  mixer->Stop(5);
  mixer->Start(100, clip, 1.f, false);
  EXPECT_TRUE(mixer->IsPlaying(100));
  EXPECT_FALSE(mixer->IsPlaying(5));
  EXPECT_TRUE(mixer->IsPlaying(6));
}

TEST_F(MixerAudio, SeveralSourcesOfOneObjectSoundTogether) {
  platform::Engine engine;
  // Kept because the next line moves ownership away and leaves `mixer` null. It stays valid while
  // the engine's audio system holds the backend.
  auto* raw = mixer.get();
  engine.System<platform::AudioSystem>().SetBackend(std::move(mixer));
  auto& scene = engine.scenes.CreateScene("Sound");
  auto& speaker = scene.AddRoot(std::make_unique<platform::SceneObject>("Speaker"));
  auto& clips = engine.Service<platform::AudioClips>();
  auto& music = speaker.AddComponent<platform::AudioSource>();
  music.SetClip(clips.Get("BackgroundMusic"));
  music.SetLoop(true);
  auto& effect = speaker.AddComponent<platform::AudioSource>();
  effect.SetClip(clips.Get("GetMoney"));
  music.Play();
  effect.Play();
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(effect.isPlaying());
  EXPECT_TRUE(raw->IsPlaying(music.voice()));
  // Starting a voice again replaces its sound, so with a shared number the effect would cut off
  // the music.
  EXPECT_NE(music.voice(), effect.voice());
}

}  // namespace
