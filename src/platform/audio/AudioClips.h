#pragma once
// The game's clip library: every sound is synthesised by the program (see ClipSynth.h), made when first asked for
// by name and kept for the engine's life. Reach it through `engine.Service<AudioClips>()`.
//
// Names: "BackgroundMusic" (a 76.8 s loop), "GetMoney" (money collected), "UseMoney" (a payment into a building),
// "Give" (a product handed to a customer), "PickUp" (a product picked up), "Click" (a button), "Unlock" (a
// fanfare for something unlocked).
//
// Content names a clip by its library name: {"type": "AudioSource", "clip": "GetMoney"}; a component field of type
// std::shared_ptr<const AudioClip> loads the same way, and an unknown name is a content error.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/audio/AudioClip.h"

namespace platform {

/// The library of the game's synthesised clips.
class AudioClips {
 public:
  /// Names of every clip the library can make, in a fixed order.
  static std::vector<std::string_view> Names();
  static bool Has(std::string_view name);

  /// The clip of that name, the same object on every call; nullptr for a name the library does not know. The
  /// clip's length is known at once; its samples are rendered when first read.
  std::shared_ptr<const AudioClip> Get(std::string_view name);

 private:
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> made_;
};

/// A clip field in content: the clip's library name, or null for none.
template <>
struct FieldTraits<std::shared_ptr<const AudioClip>> {
  static void Load(std::shared_ptr<const AudioClip>& out, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(std::shared_ptr<const AudioClip>&, const ReferenceRemap&) {}
};

}  // namespace platform
