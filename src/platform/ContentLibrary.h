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

  void Clear();

 private:
  Engine& engine_;
  std::string dir_;
  std::map<std::string, std::unique_ptr<SceneObject>> templates_;
  std::map<std::string, std::shared_ptr<const void>> assets_;
  std::map<std::string, std::type_index> assetTypes_;
  std::vector<std::string> loading_;  // templates being loaded, to catch cycles
};

}  // namespace platform
