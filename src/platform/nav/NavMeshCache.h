#pragma once
// The start-up navigation mesh kept on disk between runs, so that a second start of the same store skips the bake.
// A file holds one scene's mesh under a key hashed from everything the bake reads (its floors, obstacles and
// settings, and the executable that bakes). The file is outside input: one that cannot be read, is damaged, was
// made for another key or holds tiles Detour could trip over is ignored, the mesh is baked, and the file replaced.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/nav/NavMeshBuilder.h"

struct dtNavMeshParams;

namespace platform {

class NavMeshCache {
 public:
  /// Files go in `folder` (created when first needed); an empty folder keeps nothing.
  explicit NavMeshCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  /// $XDG_CACHE_HOME/shopkeeper (an absolute XDG_CACHE_HOME), else ~/.cache/shopkeeper; empty without either.
  static std::filesystem::path DefaultFolder();
  /// The key of a bake of `input` with `settings` by this executable.
  static std::uint64_t Key(const NavBakeInput& input, const NavBakeSettings& settings);

  /// The mesh kept for `scene` under `key`, laid out with `params`; nullptr when there is none that is sound.
  NavMeshPtr Load(const std::string& scene, std::uint64_t key, const dtNavMeshParams& params) const;
  /// Keeps `mesh` for `scene` under `key`; false (and nothing half-written left behind) when it cannot.
  bool Store(const std::string& scene, std::uint64_t key, const dtNavMesh& mesh) const;

  std::filesystem::path PathFor(const std::string& scene) const;
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace platform
