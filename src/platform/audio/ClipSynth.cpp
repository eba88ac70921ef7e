#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "platform/audio/AudioClip.h"

namespace platform {

namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;

double MidiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

/// Amplitude of a note over its life: linear attack, exponential decay, and a linear fade to silence at its end
/// so that no note stops with a click.
struct Envelope {
  double attack = 0.005;   ///< seconds to full level
  double decay = 0.3;      ///< time constant of the fall after the attack, seconds
  double release = 0.05;   ///< seconds of fade before the note's end

  double At(double t, double duration) const {
    double level = t < attack ? t / attack : std::exp(-(t - attack) / decay);
    const double left = duration - t;
    if (left < release) level *= std::max(0.0, left / release);
    return level;
  }
};

/// Relative strengths of the first harmonics (index 0 is the fundamental).
using Harmonics = std::span<const double>;
constexpr std::array<double, 1> kPure = {1.0};
constexpr std::array<double, 3> kPluck = {1.0, 0.35, 0.12};
constexpr std::array<double, 5> kBell = {1.0, 0.0, 0.2, 0.0, 0.08};
constexpr std::array<double, 5> kHollow = {1.0, 0.0, 0.3, 0.0, 0.15};  // odd partials: a soft square
constexpr std::array<double, 2> kWarm = {1.0, 0.25};

/// The samples of one tone gliding linearly from `fromHz` to `toHz` over `duration` seconds.
std::vector<float> RenderTone(double duration, double fromHz, double toHz, double gain, const Envelope& env,
                              Harmonics harmonics) {
  std::vector<float> out(size_t(std::lround(duration * kRate)));
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    phase += kTwoPi * (fromHz + (toHz - fromHz) * t / duration) / kRate;
    // sin(kθ) by the recurrence sin((k+1)θ) = 2 cos θ sin kθ − sin((k−1)θ): one sine and one cosine a sample.
    const double twoCos = 2.0 * std::cos(phase);
    double previous = 0.0, current = std::sin(phase), v = 0.0;
    for (double strength : harmonics) {
      v += strength * current;
      const double next = twoCos * current - previous;
      previous = current;
      current = next;
    }
    out[i] = float(gain * env.At(t, duration) * v);
  }
  return out;
}

/// A float mix of one clip. Notes that run past the end wrap around to the start when the clip is a loop (so the
/// loop has no seam) and are cut otherwise.
class Mix {
 public:
  Mix(int sampleCount, bool loop) : data_(size_t(sampleCount), 0.f), loop_(loop) {}

  /// A tone gliding linearly from `fromHz` to `toHz`; times in seconds.
  void Sweep(double start, double duration, double fromHz, double toHz, double gain, const Envelope& env,
             Harmonics harmonics) {
    Put(std::lround(start * kRate), RenderTone(duration, fromHz, toHz, gain, env, harmonics));
  }
  /// A tone of one pitch. Music repeats its notes, so each distinct note is rendered once.
  void Note(double start, double duration, double hz, double gain, const Envelope& env, Harmonics harmonics) {
    const NoteKey key{hz, duration, gain, env.attack, env.decay, env.release, {harmonics.begin(), harmonics.end()}};
    auto it = notes_.find(key);
    if (it == notes_.end()) it = notes_.emplace(key, RenderTone(duration, hz, hz, gain, env, harmonics)).first;
    Put(std::lround(start * kRate), it->second);
  }
  /// A burst of white noise with an exponential fall (the transient of a tick or click).
  void Noise(double start, double duration, double gain, double decay) {
    const Envelope env{0.0005, decay, 0.001};
    std::vector<float> burst(size_t(std::lround(duration * kRate)));
    std::uint32_t state = 0x9E3779B9u;  // fixed: every run makes the same sound
    for (size_t i = 0; i < burst.size(); ++i) {
      state ^= state << 13, state ^= state >> 17, state ^= state << 5;
      const double white = double(state) / 2147483648.0 - 1.0;
      burst[i] = float(gain * env.At(double(i) / kRate, duration) * white);
    }
    Put(std::lround(start * kRate), burst);
  }

  /// 16-bit samples, scaled so that the loudest one reaches `peak` of full scale.
  std::vector<std::int16_t> ToPcm(double peak) const {
    float loudest = 0.f;
    for (float v : data_) loudest = std::max(loudest, std::abs(v));
    const double scale = loudest > 0.f ? peak * 32767.0 / loudest : 0.0;
    std::vector<std::int16_t> out(data_.size());
    for (size_t i = 0; i < data_.size(); ++i)
      out[i] = std::int16_t(std::clamp(std::lround(data_[i] * scale), -32767L, 32767L));
    return out;
  }

 private:
  struct NoteKey {
    double hz, duration, gain, attack, decay, release;
    std::vector<double> harmonics;
    auto operator<=>(const NoteKey&) const = default;
  };

  void Put(long first, const std::vector<float>& samples) {
    const long size = long(data_.size());
    for (size_t i = 0; i < samples.size(); ++i) {
      long index = first + long(i);
      if (index >= size) {
        if (!loop_) return;
        index %= size;
      }
      data_[size_t(index)] += samples[i];
    }
  }

  std::vector<float> data_;
  bool loop_;
  std::map<NoteKey, std::vector<float>> notes_;
};

long Samples(double seconds) { return std::lround(seconds * kRate); }

// --- Background music -----------------------------------------------------------------------------------------
// 100 beats a minute, one chord a bar: a plucked arpeggio in eighths over a soft pad and a bass on the half notes.
// Eight sections of four bars (76.8 s) over three progressions, each section with a bell melody of its own (the
// first and the last without), so the loop is more than a minute long before anything repeats.

constexpr double kBeat = 0.6;
constexpr double kBar = 4 * kBeat;
constexpr int kBarsPerSection = 4;

struct Chord {
  std::array<int, 4> tones;
  int bass;
};
constexpr Chord kC{{60, 64, 67, 72}, 48}, kAm{{57, 60, 64, 69}, 45}, kF{{57, 60, 65, 69}, 41},
    kG{{55, 59, 62, 67}, 43}, kEm{{55, 59, 64, 67}, 40}, kDm{{57, 62, 65, 69}, 38};
using Progression = std::array<Chord, kBarsPerSection>;
constexpr Progression kVerse{kC, kAm, kF, kG}, kLift{kF, kG, kEm, kAm}, kTurn{kDm, kG, kC, kAm};

using Melody = std::array<std::array<int, 4>, kBarsPerSection>;  // one note a beat
constexpr Melody kMelodies[] = {
    {{{76, 74, 72, 67}, {72, 71, 69, 64}, {69, 72, 77, 76}, {74, 71, 67, 74}}},
    {{{77, 76, 72, 69}, {71, 74, 79, 74}, {76, 71, 67, 71}, {72, 69, 64, 69}}},
    {{{72, 76, 79, 76}, {76, 72, 69, 72}, {77, 72, 69, 65}, {67, 71, 74, 79}}},
    {{{74, 77, 81, 77}, {79, 74, 71, 74}, {72, 76, 79, 84}, {81, 76, 72, 69}}},
    {{{69, 72, 77, 72}, {74, 71, 67, 62}, {71, 67, 64, 67}, {69, 72, 76, 81}}},
    {{{84, 79, 76, 79}, {81, 76, 72, 76}, {77, 81, 84, 81}, {79, 74, 71, 67}}},
};

struct Section {
  const Progression* chords;
  int melody;  ///< index into kMelodies; -1 for none
  bool lowArpeggio;  ///< the arpeggio's second pattern, which turns at the chord's third instead of its top
};
constexpr Section kSong[] = {{&kVerse, -1, false}, {&kVerse, 0, false}, {&kLift, 1, true}, {&kVerse, 2, true},
                             {&kTurn, 3, false},   {&kLift, 4, false},  {&kVerse, 5, true}, {&kTurn, -1, true}};
constexpr double kMusicSeconds = kBar * kBarsPerSection * double(std::size(kSong));

constexpr std::array<int, 8> kArpeggio = {0, 1, 2, 3, 2, 1, 2, 1};
constexpr std::array<int, 8> kLowArpeggio = {0, 2, 1, 2, 0, 2, 1, 3};

void AddArpeggioBar(Mix& mix, double barStart, const Chord& chord, bool low) {
  const Envelope pluck{0.004, 0.35, 0.08};
  const auto& pattern = low ? kLowArpeggio : kArpeggio;
  for (size_t i = 0; i < pattern.size(); ++i)
    mix.Note(barStart + double(i) * kBeat / 2, 1.2, MidiToHz(chord.tones[size_t(pattern[i])]), 0.22, pluck, kPluck);
}

void AddPadBar(Mix& mix, double barStart, const Chord& chord) {
  const Envelope pad{0.35, 3.0, 0.5};
  for (int tone = 0; tone < 3; ++tone) {
    const double hz = MidiToHz(chord.tones[size_t(tone)]);
    mix.Note(barStart, kBar + 0.4, hz * 0.9975, 0.05, pad, kPure);  // two detuned voices: a slow chorus
    mix.Note(barStart, kBar + 0.4, hz * 1.0025, 0.05, pad, kPure);
  }
}

void AddBassBar(Mix& mix, double barStart, int root) {
  const Envelope bass{0.01, 0.6, 0.1};
  mix.Note(barStart, 1.2, MidiToHz(root), 0.3, bass, kWarm);
  mix.Note(barStart + 2 * kBeat, 1.2, MidiToHz(root), 0.3, bass, kWarm);
}

void AddMelody(Mix& mix, double sectionStart, const Melody& melody) {
  const Envelope bell{0.003, 0.5, 0.1};
  for (int bar = 0; bar < kBarsPerSection; ++bar)
    for (int beat = 0; beat < 4; ++beat)
      mix.Note(sectionStart + bar * kBar + beat * kBeat, 1.0, MidiToHz(melody[size_t(bar)][size_t(beat)]), 0.16,
               bell, kBell);
}

std::vector<std::int16_t> RenderMusic(int sampleCount) {
  // The song is a loop, so the tails of its last bar ring into its first.
  Mix song(sampleCount, true);
  double start = 0.0;
  for (const Section& section : kSong) {
    for (int bar = 0; bar < kBarsPerSection; ++bar) {
      const Chord& chord = (*section.chords)[size_t(bar)];
      AddArpeggioBar(song, start + bar * kBar, chord, section.lowArpeggio);
      AddPadBar(song, start + bar * kBar, chord);
      AddBassBar(song, start + bar * kBar, chord.bass);
    }
    if (section.melody >= 0) AddMelody(song, start, kMelodies[size_t(section.melody)]);
    start += kBar * kBarsPerSection;
  }
  return song.ToPcm(0.6);
}

// --- Effects --------------------------------------------------------------------------------------------------

std::vector<std::int16_t> RenderGetMoney(int sampleCount) {  // the classic two-note coin
  Mix mix(sampleCount, false);
  mix.Note(0.0, 0.08, MidiToHz(83), 0.5, Envelope{0.002, 1.0, 0.01}, kHollow);
  mix.Note(0.07, 0.43, MidiToHz(88), 0.5, Envelope{0.002, 0.12, 0.05}, kHollow);
  return mix.ToPcm(0.8);
}

std::vector<std::int16_t> RenderUseMoney(int sampleCount) {  // a short bright tick per payment
  Mix mix(sampleCount, false);
  mix.Note(0.0, 0.09, MidiToHz(91), 0.6, Envelope{0.001, 0.018, 0.02}, kWarm);
  mix.Noise(0.0, 0.01, 0.15, 0.003);
  return mix.ToPcm(0.7);
}

std::vector<std::int16_t> RenderGive(int sampleCount) {  // a rising whoosh ending in a small chime
  Mix mix(sampleCount, false);
  mix.Sweep(0.0, 0.22, 520.0, 1040.0, 0.5, Envelope{0.01, 0.12, 0.04}, kWarm);
  mix.Note(0.12, 0.18, MidiToHz(88), 0.25, Envelope{0.002, 0.08, 0.04}, kBell);
  return mix.ToPcm(0.75);
}

std::vector<std::int16_t> RenderPickUp(int sampleCount) {  // a quick upward blip
  Mix mix(sampleCount, false);
  mix.Sweep(0.0, 0.16, 330.0, 660.0, 0.55, Envelope{0.004, 0.07, 0.03}, std::array<double, 3>{1.0, 0.0, 0.11});
  return mix.ToPcm(0.75);
}

std::vector<std::int16_t> RenderClick(int sampleCount) {
  Mix mix(sampleCount, false);
  mix.Note(0.0, 0.06, 1200.0, 0.5, Envelope{0.001, 0.01, 0.01}, kPure);
  mix.Noise(0.0, 0.008, 0.3, 0.002);
  return mix.ToPcm(0.7);
}

std::vector<std::int16_t> RenderUnlock(int sampleCount) {  // a rising arpeggio into a held major chord
  Mix mix(sampleCount, false);
  constexpr std::array<int, 4> kFanfare = {72, 76, 79, 84};
  for (size_t i = 0; i < kFanfare.size(); ++i)
    mix.Note(0.09 * double(i), 0.4, MidiToHz(kFanfare[i]), 0.35, Envelope{0.003, 0.15, 0.05}, kBell);
  for (int note : kFanfare) mix.Note(0.36, 0.94, MidiToHz(note), 0.22, Envelope{0.01, 0.45, 0.2}, kBell);
  return mix.ToPcm(0.8);
}

constexpr ClipRecipe kRecipes[] = {
    {"BackgroundMusic", kMusicSeconds, &RenderMusic},
    // Longer than a ten-coin burst's arrivals (0.45 s at 60 frames a second), so one burst rings on ten sources.
    {"GetMoney", 0.50, &RenderGetMoney},
    {"UseMoney", 0.09, &RenderUseMoney},
    {"Give", 0.30, &RenderGive},
    {"PickUp", 0.16, &RenderPickUp},
    {"Click", 0.06, &RenderClick},
    {"Unlock", 1.30, &RenderUnlock},
};

}  // namespace

int ClipRecipe::sampleCount() const { return int(Samples(seconds)); }

std::span<const ClipRecipe> GameClipRecipes() { return kRecipes; }

}  // namespace platform
