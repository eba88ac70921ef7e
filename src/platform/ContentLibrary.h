#pragma once
// The game's content on disk: scenes (content/scenes/<Name>.json), templates (content/templates/<Name>.json)
// and data assets (content/data/<Name>.json). Everything is checked when it loads: unknown types and fields,
// missing references and wrong value types raise ContentError naming the file and the object path.
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/SceneObject.h"

namespace platform {

class Engine;

class ContentLibrary {
 public:
  ContentLibrary(Engine& engine, std::string dir);
  ~ContentLibrary();

  const std::string& dir() const { return dir_; }

  /// The inert template of that name (loaded on first use, kept until Clear). Throws ContentError.
  SceneObject& Template(const std::string& name);
  /// A fresh copy of a template, not yet in any scene.
  std::unique_ptr<SceneObject> Instantiate(const std::string& name) { return Template(name).Clone(); }

  /// The data asset of that name, checked to be of `type`. Throws ContentError.
  std::shared_ptr<const void> Asset(const std::string& name, std::type_index type);
  template <class T>
  std::shared_ptr<const T> Asset(const std::string& name) {
    return std::static_pointer_cast<const T>(Asset(name, typeid(T)));
  }

  /// Reads and parses a JSON file below the content folder. Throws ContentError naming it.
  nlohmann::json ReadJson(const std::string& relativePath) const;
  /// Builds the objects of a JSON array (a scene's "objects"), two passes: objects, then fields.
  std::vector<std::unique_ptr<SceneObject>> BuildObjects(const nlohmann::json& objects, const std::string& file);

  /// The first broken content this run met: the ContentError message of the outermost load that failed (a scene,
  /// a template or a data asset, named with its file and object path), or "" while none has. The game cannot go
  /// on without its content: the front-ends end the run on it.
  const std::string& failure() const { return failure_; }
  /// Keeps `message` as the failure unless one is kept already.
  void RecordFailure(const std::string& message);

  /// JSON nested deeper than this is a content error (the game's own files nest about 16 levels).
  static constexpr int kMaxDepth = 64;
  /// More components on one object than this is a content error (the game's own carry at most a handful): the
  /// engine asks an object for its components by type, and every component of it may ask, so the cost of a frame
  /// grows with the square of that count.
  static constexpr size_t kMaxComponents = 64;

  void Clear();

 private:
  template <class Load>
  decltype(auto) Recorded(Load&& load);

  Engine& engine_;
  std::string dir_;
  std::map<std::string, std::unique_ptr<SceneObject>> templates_;
  std::map<std::string, std::shared_ptr<const void>> assets_;
  std::map<std::string, std::type_index> assetTypes_;
  std::vector<std::string> loading_;  // templates being loaded, to catch cycles
  int loadDepth_ = 0;                 // loads under way: only the outermost records a failure
  std::string failure_;
};

}  // namespace platform
