#pragma once
// The engine's audio: owns the back end the audio sources play through and hands out their voices.
#include <memory>

#include "platform/EngineSystem.h"
#include "platform/audio/AudioBackend.h"

namespace platform {

/// The engine system behind every AudioSource; starts with the silent back end on the engine's real time.
class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  AudioBackend& backend() { return *backend_; }
  /// Replaces the back end (the window's SDL_mixer one); everything the old one played stops.
  void SetBackend(std::unique_ptr<AudioBackend> backend);

  /// A voice no other source has.
  VoiceId NewVoice() { return nextVoice_++; }

 private:
  std::unique_ptr<AudioBackend> backend_;
  VoiceId nextVoice_ = 1;
};

}  // namespace platform
