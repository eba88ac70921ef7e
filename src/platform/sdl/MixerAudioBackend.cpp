#include "platform/sdl/MixerAudioBackend.h"

#include "platform/sdl/SystemAllocations.h"

namespace platform::sdl {

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& why) {
  BeginSystemAllocations();  // until the device closes, in the destructor
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    EndSystemAllocations();
    return nullptr;
  }
  // The format stays 16-bit (SDL_mixer only lets the rate and the channels change); the mixer follows those.
  if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EndSystemAllocations();
    return nullptr;
  }
  int frequency = AudioClip::kSampleRate, channels = 2;
  Uint16 format = AUDIO_S16SYS;
  Mix_QuerySpec(&frequency, &format, &channels);
  std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend(frequency, channels));
  Mix_HookMusic(&MixerAudioBackend::Fill, backend.get());
  return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
  Mix_HookMusic(nullptr, nullptr);  // SDL_mixer takes its own lock, so no fill runs after this
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  EndSystemAllocations();
}

void MixerAudioBackend::Fill(void* self, Uint8* stream, int bytes) {
  auto& backend = *static_cast<MixerAudioBackend*>(self);
  const std::lock_guard lock(backend.mutex_);
  backend.mixer_.Mix({reinterpret_cast<std::int16_t*>(stream), std::size_t(bytes) / sizeof(std::int16_t)});
}

void MixerAudioBackend::Start(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  if (clip) clip->samples();  // a synthesised clip is made here, on the main thread, not under the lock
  const std::lock_guard lock(mutex_);
  mixer_.Start(voice, std::move(clip), volume, loop);
}

void MixerAudioBackend::Stop(VoiceId voice) {
  const std::lock_guard lock(mutex_);
  mixer_.Stop(voice);
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
  const std::lock_guard lock(mutex_);
  mixer_.SetVolume(voice, volume);
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
  const std::lock_guard lock(mutex_);
  return mixer_.IsPlaying(voice);
}

void MixerAudioBackend::StopAll() {
  const std::lock_guard lock(mutex_);
  mixer_.StopAll();
}

}  // namespace platform::sdl
