#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioClips.h"
#include "platform/audio/VoiceMixer.h"

using namespace platform;

namespace {

constexpr int kRate = AudioClip::kSampleRate;

/// A sine of `hz` at `level` of full scale lasting `seconds`.
std::shared_ptr<const AudioClip> Sine(double hz, double level, double seconds) {
  std::vector<std::int16_t> samples(size_t(seconds * kRate));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = std::int16_t(std::lround(level * 32767.0 * std::sin(6.283185307179586 * hz * double(i) / kRate)));
  return std::make_shared<const AudioClip>("Sine", std::move(samples));
}

/// Mixes `seconds` of sound in device buffers of 1024 frames, calling `between(frame)` before each buffer.
template <typename F>
std::vector<std::int16_t> MixFor(VoiceMixer& mixer, int channels, double seconds, F between) {
  std::vector<std::int16_t> all;
  std::vector<std::int16_t> buffer(1024 * size_t(channels));
  for (long frame = 0; frame < long(seconds * kRate); frame += 1024) {
    between(frame);
    mixer.Mix(buffer);
    all.insert(all.end(), buffer.begin(), buffer.end());
  }
  return all;
}

int Peak(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

}  // namespace

// Three ten-coin bursts landing together over the music, with products handed over meanwhile: the game's worst
// pile-up. Summed plainly, at the volumes the game plays them, it passes full scale several times over.
TEST(VoiceMixer, ThreeCoinBurstsOverTheMusicNeverReachFullScale) {
  AudioClips clips;
  const auto coin = clips.Get("GetMoney"), give = clips.Get("Give"), music = clips.Get("BackgroundMusic");
  struct Play {
    long frame;
    std::shared_ptr<const AudioClip> clip;
    float volume;
  };
  std::vector<Play> plays;
  for (int burst = 0; burst < 3; ++burst)
    for (int coinIndex = 0; coinIndex < 10; ++coinIndex)  // a coin every other frame, as a burst arrives
      plays.push_back({long((0.05 * burst + coinIndex * 2.0 / 60.0) * kRate), coin, 0.4f});
  for (int i = 0; i < 4; ++i) plays.push_back({long(0.1 * i * kRate), give, 0.55f});

  // What a plain sum would give at its loudest (music left out: it only adds).
  std::vector<double> plain(size_t(kRate), 0.0);
  for (const Play& p : plays)
    for (size_t i = 0; i < p.clip->samples().size() && size_t(p.frame) + i < plain.size(); ++i)
      plain[size_t(p.frame) + i] += p.volume * p.clip->samples()[i];
  double plainPeak = 0;
  for (double v : plain) plainPeak = std::max(plainPeak, std::abs(v));
  ASSERT_GT(plainPeak, 2 * 32767.0);

  VoiceMixer mixer(kRate, 2);
  mixer.Start(1, music, 1.f, true);
  size_t next = 0;
  std::sort(plays.begin(), plays.end(), [](const Play& a, const Play& b) { return a.frame < b.frame; });
  const auto out = MixFor(mixer, 2, 1.5, [&](long frame) {
    for (; next < plays.size() && plays[next].frame < frame + 1024; ++next)
      mixer.Start(VoiceId(100 + next), plays[next].clip, plays[next].volume, false);
  });
  EXPECT_LT(Peak(out), 32767);
  EXPECT_LE(Peak(out), int(VoiceMixer::kCeiling * 32767) + 1);
  EXPECT_GT(Peak(out), 16000);  // turned down, not silenced
  EXPECT_LT(mixer.limiterGain(), 1.f);
}

TEST(VoiceMixer, ALoneVoiceComesThroughUnchangedBesideTheHeadroom) {
  const auto tone = Sine(440, 0.9, 0.5);
  VoiceMixer mixer(kRate, 1);
  mixer.Start(7, tone, 0.8f, false);
  const auto out = MixFor(mixer, 1, 0.5, [](long) {});
  const auto in = tone->samples();
  int largestError = 0;
  for (size_t i = 0; i < in.size(); ++i)
    largestError = std::max(largestError, std::abs(int(out[i]) - int(std::lround(in[i] * 0.8 * VoiceMixer::kVoiceHeadroom))));
  EXPECT_LE(largestError, 1);
  EXPECT_FLOAT_EQ(mixer.limiterGain(), 1.f);
}

TEST(VoiceMixer, TheLimiterComesBackUpAfterAPeak) {
  VoiceMixer mixer(kRate, 1);
  for (VoiceId v = 1; v <= 6; ++v) mixer.Start(v, Sine(220, 0.9, 0.2), 1.f, false);
  MixFor(mixer, 1, 0.2, [](long) {});
  const float during = mixer.limiterGain();
  EXPECT_LT(during, 0.5f);
  mixer.Start(9, Sine(220, 0.1, 2.0), 1.f, false);
  MixFor(mixer, 1, 1.5, [](long) {});
  EXPECT_GT(mixer.limiterGain(), 0.99f);
}

TEST(VoiceMixer, VoicesFollowTheDeviceRateAndEndOnTheirLastSample) {
  struct Case {
    int deviceRate;
    int channels;
    bool loop;
  };
  const Case cases[] = {{kRate, 2, false}, {kRate / 2, 1, false}, {48000, 2, false}, {kRate / 2, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.deviceRate) + (c.loop ? " loop" : ""));
    VoiceMixer mixer(c.deviceRate, c.channels);
    const auto tone = Sine(300, 0.5, 0.25);
    mixer.Start(3, tone, 1.f, c.loop);
    const long expectedFrames = std::lround(0.25 * c.deviceRate);
    std::vector<std::int16_t> buffer(size_t(expectedFrames - 8) * size_t(c.channels));
    mixer.Mix(buffer);
    EXPECT_TRUE(mixer.IsPlaying(3));
    for (size_t f = 0; f < buffer.size(); f += size_t(c.channels))
      for (int ch = 1; ch < c.channels; ++ch) ASSERT_EQ(buffer[f + size_t(ch)], buffer[f]);
    std::vector<std::int16_t> rest(size_t(64) * size_t(c.channels));
    mixer.Mix(rest);
    EXPECT_EQ(mixer.IsPlaying(3), c.loop);
    // The tone runs its whole length at its pitch: the last of those frames still sound at its level (0.5 of full
    // scale through the headroom), where a voice stepping at the clip's own rate would have ended early or late.
    const std::vector<std::int16_t> tail(buffer.end() - 200 * c.channels, buffer.end());
    EXPECT_NEAR(Peak(tail), 0.5 * VoiceMixer::kVoiceHeadroom * 32767, 200);
  }
}
