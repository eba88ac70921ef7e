/*
 * Turns a clip name into a shared clip by finding its recipe and caching the result. Content
 * loading goes through the same Get, so fields naming one sound share one object and its rendered
 * samples.
 */
#include "platform/audio/AudioClips.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/audio/ClipSynth.h"

namespace platform {

namespace {

const ClipRecipe* FindRecipe(std::string_view name) {
  const auto recipes = GameClipRecipes();
  const auto it = std::find_if(recipes.begin(), recipes.end(), [name](const ClipRecipe& r) { return r.name == name; });
  return it == recipes.end() ? nullptr : &*it;
}

}  // namespace

std::vector<std::string_view> AudioClips::Names() {
  std::vector<std::string_view> names;
  for (const ClipRecipe& r : GameClipRecipes()) names.push_back(r.name);
  return names;
}

bool AudioClips::Has(std::string_view name) { return FindRecipe(name) != nullptr; }

std::shared_ptr<const AudioClip> AudioClips::Get(std::string_view name) {
  if (auto it = made_.find(name); it != made_.end()) return it->second;
  const ClipRecipe* recipe = FindRecipe(name);
  if (!recipe) return nullptr;
  const int count = recipe->sampleCount();
  // The sample count is worked out now and the rendering put off until samples() is called. The
  // lambda keeps a pointer into the recipe table, so that table must outlive the clip and not
  // move.
  auto clip = std::make_shared<const AudioClip>(std::string(name), count, [recipe, count] { return recipe->render(count); });
  made_.emplace(std::string(name), clip);
  return clip;
}

void FieldTraits<std::shared_ptr<const AudioClip>>::Load(std::shared_ptr<const AudioClip>& out,
                                                         const nlohmann::json& j, LoadContext&) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  const std::string name = j.get<std::string>();
  out = Engine::Get().Service<AudioClips>().Get(name);
  // Get answers an unknown name with null, which here would look the same as a deliberate null in
  // the content.
  if (!out) throw ContentError("unknown audio clip \"" + name + "\"");
}

}  // namespace platform
