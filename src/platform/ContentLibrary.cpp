/*
 * Turns the JSON of scenes, templates and data assets into object trees and cached values.
 * BuildObjects hands an array to an ObjectBuilder, which first creates the objects and queues
 * their component entries, then loads the queued fields once the whole tree stands, so a reference
 * may point forward or backward in the file. An entry that names a template re-enters the library
 * through Instantiate, so loads nest. A ContentError from such an inner load gains the outer file
 * and object path on its way out, and Recorded keeps the outermost message.
 */
#include "platform/ContentLibrary.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/ComponentRegistry.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"

namespace platform {

using nlohmann::json;

namespace {

// ApplyObjectKeys refuses a key outside this set, so a misspelt key fails the load instead of
// being ignored. "comment" is accepted and never read.
const std::set<std::string> kObjectKeys = {"name",     "template", "tag",        "layer",    "active",  "position",
                                           "rotation", "scale",    "components", "children", "patches", "comment"};

/// Builds one file's objects; resolves references against the objects of that file.
class ObjectBuilder : public LoadContext {
 public:
  ObjectBuilder(ContentLibrary& library, Engine& engine, std::string file)
      : library_(library), engine_(engine), file_(std::move(file)) {}

  // pending_ keeps addresses inside `j`, so `j` must stay alive and unchanged until ApplyFields
  // has run. The template comes first, then the entry's own keys, its children and last its
  // patches; a later write wins.
  std::unique_ptr<SceneObject> Build(const json& j, const std::string& parentPath) {
    if (!j.is_object()) Fail(parentPath, "an object must be a JSON object");
    // Read first, so that every later message can name the object.
    const std::optional<std::string> name =
        j.contains("name") ? std::optional(Read<std::string>(j, "name", parentPath + "/?")) : std::nullopt;
    std::unique_ptr<SceneObject> object;
    if (j.contains("template")) {
      const std::string templ = Read<std::string>(j, "template", parentPath + "/" + name.value_or("?"));
      try {
        object = library_.Instantiate(templ);
      } catch (const ContentError& e) {
        Fail(parentPath + "/" + name.value_or(templ), e.what());
      }
    } else {
      object = std::make_unique<SceneObject>(name.value_or("Object"));
    }
    const std::string path = parentPath + "/" + name.value_or(object->name());
    ApplyObjectKeys(*object, j, path);
    if (j.contains("children")) {
      const json& children = j.at("children");
      if (!children.is_array()) Fail(path, "\"children\" must be an array");
      for (const json& c : children) object->AddChild(Build(c, path));
    }
    if (j.contains("patches")) {
      const json& patches = j.at("patches");
      if (!patches.is_array()) Fail(path, "\"patches\" must be an array");
      for (const json& p : patches) {
        if (!p.is_object()) Fail(path, "a patch must be a JSON object");
        const std::string sub = p.contains("path") ? Read<std::string>(p, "path", path) : std::string();
        // The children are attached by now, so a patch reaches those added by this entry as well
        // as those that came with the template.
        SceneObject* target = object->Find(sub);
        if (!target || sub.empty()) Fail(path, "patch names no child \"" + sub + "\"");
        // Kept for ApplyFields, which reads the patch's component fields after the whole file is built.
        json& keys = patchKeys_.emplace_back(p);
        // "path" is not an object key, so ApplyObjectKeys would refuse it.
        keys.erase("path");
        ApplyObjectKeys(*target, keys, path + "/" + sub);
      }
    }
    return object;
  }

  // Runs after SetRoots, because a field's loader may call back into ResolveObject, which searches
  // roots_. Entries load in the order they were queued, so when a patch and an earlier entry set
  // the same field, the patch's value stays. Any exception of a loader is reported with object
  // path, component type and field name.
  void ApplyFields() {
    for (const Pending& p : pending_) {
      for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
        if (it.key() == "type" || it.key() == "enabled" || it.key() == "comment") continue;
        const ComponentType::Field* field = p.type->FindField(it.key());
        if (!field) Fail(p.path, p.type->name + ": unknown field \"" + it.key() + "\"");
        try {
          field->load(*p.component, it.value(), *this);
        } catch (const std::exception& e) {
          Fail(p.path, p.type->name + "." + it.key() + ": " + e.what());
        }
      }
    }
    pending_.clear();
  }

  void SetRoots(std::vector<SceneObject*> roots) { roots_ = std::move(roots); }

  /// Every component of `object` and below finds what its type requires: a hidden part must not wait to fail
  /// until it is shown.
  void CheckRequirements(const SceneObject& object) const {
    // A component whose type the registry does not know is skipped. Templates are built through
    // BuildObjects too, so a template must meet its requirements on its own, before any instance
    // adds to it.
    for (const auto& c : object.components())
      if (const ComponentType* type = ComponentRegistry::Global().FindByType(typeid(*c)))
        if (const std::string missing = type->Missing(object); !missing.empty())
          Fail(object.Path(), type->name + " " + missing);
    for (const auto& child : object.children()) CheckRequirements(*child);
  }

  // "/World/Shop/Desk" and "World/Shop/Desk" mean the same: the leading slash is dropped, "World"
  // is compared with the roots and "Shop/Desk" goes to that root's Find. If that finds nothing the
  // search goes on, since a later root may bear the same name. Only this builder's roots are
  // searched, so a template cannot refer to objects of the scene that uses it.
  SceneObject* ResolveObject(const std::string& path) override {
    std::string_view p = path;
    if (!p.empty() && p.front() == '/') p.remove_prefix(1);
    const size_t slash = p.find('/');
    const std::string_view first = p.substr(0, slash);
    for (SceneObject* r : roots_) {
      if (r->name() != first) continue;
      if (slash == std::string_view::npos) return r;
      if (SceneObject* found = r->Find(p.substr(slash + 1))) return found;
    }
    throw ContentError("no object at \"" + path + "\"");
  }
  // Hands out the library's one cached object, not a copy as a "template" key gets; the pointer is
  // good until ContentLibrary::Clear.
  SceneObject* ResolveTemplate(const std::string& name) override { return &library_.Template(name); }
  std::shared_ptr<const void> ResolveAsset(const std::string& name, std::type_index type) override {
    return library_.Asset(name, type);
  }

  [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
    throw ContentError(file_ + ": " + (path.empty() ? "/" : path) + ": " + what);
  }

 private:
  struct Pending {
    Component* component;
    const ComponentType* type;
    const json* fields;
    std::string path;
  };

  template <class T>
  T Read(const json& j, const char* key, const std::string& path) {
    // Callers check contains(key) first: a missing key raises a json exception, which is not
    // caught here and would lose the object path.
    try {
      return ReadValue<T>(j.at(key));
    } catch (const ContentError& e) {
      Fail(path, std::string("\"") + key + "\": " + e.what());
    }
  }

  Vec3 ReadVec3(const json& j, const char* key, const std::string& path) {
    const json& v = j.at(key);
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      Fail(path, std::string("\"") + key + "\" must be an array of three numbers");
    try {
      return {ReadNumber<float>(v[0]), ReadNumber<float>(v[1]), ReadNumber<float>(v[2])};
    } catch (const ContentError& e) {
      Fail(path, std::string("\"") + key + "\": " + e.what());
    }
  }

  void ApplyObjectKeys(SceneObject& o, const json& j, const std::string& path) {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!kObjectKeys.count(it.key())) Fail(path, "unknown key \"" + it.key() + "\"");
    // Keys that are absent change nothing, so an instance or a patch keeps what the object already
    // had.
    if (j.contains("name")) o.SetName(Read<std::string>(j, "name", path));
    if (j.contains("tag")) o.SetTag(Read<std::string>(j, "tag", path));
    if (j.contains("layer")) {
      const int layer = engine_.layers.NameToLayer(Read<std::string>(j, "layer", path));
      if (layer < 0) Fail(path, "too many physics layers");
      o.SetLayer(layer);
    }
    if (j.contains("active")) o.SetActive(Read<bool>(j, "active", path));
    if (j.contains("position")) o.transform().SetLocalPosition(ReadVec3(j, "position", path));
    if (j.contains("rotation")) o.transform().SetLocalEulerAngles(ReadVec3(j, "rotation", path));
    if (j.contains("scale")) o.transform().SetLocalScale(ReadVec3(j, "scale", path));
    if (j.contains("components")) {
      const json& list = j.at("components");
      if (!list.is_array()) Fail(path, "\"components\" must be an array");
      std::map<std::type_index, int> seen;  // entries of each type so far: the n-th patches the n-th
      for (const json& c : list) AddComponent(o, c, path, seen);
      // Checked after the whole list is applied, so components that came from a template count
      // too: 64 pass, 65 fail.
      if (o.components().size() > ContentLibrary::kMaxComponents)
        Fail(path, "an object may carry at most " + std::to_string(ContentLibrary::kMaxComponents) +
                       " components, this one has " + std::to_string(o.components().size()));
    }
  }

  void AddComponent(SceneObject& o, const json& c, const std::string& path, std::map<std::type_index, int>& seen) {
    if (!c.is_object() || !c.contains("type") || !c.at("type").is_string())
      Fail(path, "a component needs a \"type\"");
    const std::string typeName = c.at("type").get<std::string>();
    const ComponentType* type = ComponentRegistry::Global().Find(typeName);
    if (!type) Fail(path, "unknown component type \"" + typeName + "\"");
    Component* target = nullptr;
    // Say the template brought two components of this type and the instance lists three entries.
    // The first has skip 0 and takes the first component; the second has skip 1, passes one and
    // takes the second; the third has skip 2, passes both, finds no target and gets a new
    // component. skip only falls on components of the same type, so others in between do not
    // matter.
    int skip = seen[type->type]++;  // an object may carry several components of one type (audio sources)
    for (auto& existing : o.components())
      if (std::type_index(typeid(*existing)) == type->type && skip-- == 0) {
        target = existing.get();  // a template's component, patched by the instance
        break;
      }
    if (!target) {
      std::unique_ptr<Component> created = type->create();
      target = created.get();
      o.AttachComponent(std::move(created));
    }
    if (c.contains("enabled")) target->SetEnabled(Read<bool>(c, "enabled", path));
    pending_.push_back(Pending{target, type, &c, path});
  }

  ContentLibrary& library_;
  Engine& engine_;
  std::string file_;
  std::vector<SceneObject*> roots_;
  std::vector<Pending> pending_;
  std::deque<json> patchKeys_;  // stable addresses: pending_ points into them
};

}  // namespace

ContentLibrary::ContentLibrary(Engine& engine, std::string dir) : engine_(engine), dir_(std::move(dir)) {}

void ContentLibrary::RecordFailure(const std::string& message) {
  if (failure_.empty()) failure_ = message;
}

// The outermost load's message names the whole way down ("scenes/Game.json: /World/...: templates/..."), so only
// it is recorded.
template <class Load>
decltype(auto) ContentLibrary::Recorded(Load&& load) {
  // The count falls in the destructor, which runs after the catch block, so there loadDepth_ still
  // includes this load. A scene that instantiates a broken template goes BuildObjects 1, Template
  // 2, BuildObjects 3: the error passes 3 and 2 unrecorded and is kept at 1, with the full path in
  // front. The return type decltype(auto) lets Template's reference through as a reference.
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } depth(loadDepth_);
  try {
    return load();
  } catch (const ContentError& e) {
    if (loadDepth_ == 1) RecordFailure(e.what());
    throw;
  }
}

ContentLibrary::~ContentLibrary() = default;

// Not wrapped in Recorded: a failure of a direct call reaches failure() only if the caller records
// it, while Template and Asset record it themselves.
json ContentLibrary::ReadJson(const std::string& relativePath) const {
  std::ifstream in(dir_ + "/" + relativePath, std::ios::binary);
  if (!in) throw ContentError(relativePath + ": cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  // Refused while it is read: deeper files would only overflow the stack of whatever walks them later.
  const json::parser_callback_t depthLimit = [&](int depth, json::parse_event_t, json&) {
    if (depth > kMaxDepth)
      throw ContentError(relativePath + ": nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return true;
  };
  // The ContentError thrown by depthLimit is not a json::parse_error, so it leaves with its
  // message unchanged.
  try {
    return json::parse(buffer.str(), depthLimit);
  } catch (const json::parse_error& e) {
    throw ContentError(relativePath + ": " + e.what());
  }
}

std::vector<std::unique_ptr<SceneObject>> ContentLibrary::BuildObjects(const json& objects, const std::string& file) {
  return Recorded([&]() {
    ObjectBuilder builder(*this, engine_, file);
    if (!objects.is_array()) builder.Fail("", "\"objects\" must be an array");
    std::vector<std::unique_ptr<SceneObject>> roots;
    try {
      for (const json& o : objects) roots.push_back(builder.Build(o, ""));
      std::vector<SceneObject*> raw;
      for (auto& r : roots) raw.push_back(r.get());
      builder.SetRoots(std::move(raw));
      builder.ApplyFields();
      for (const auto& root : roots) builder.CheckRequirements(*root);
    } catch (const json::exception& e) {
      // A value of a kind no check above foresaw: still named by its file.
      throw ContentError(file + ": " + e.what());
    }
    return roots;
  });
}

SceneObject& ContentLibrary::Template(const std::string& name) {
  return Recorded([&]() -> SceneObject& {
    auto it = templates_.find(name);
    if (it != templates_.end()) return *it->second;
    const std::string file = "templates/" + name + ".json";
    // If A contains B and B contains A, loading_ holds A and B when A is asked for again; A is not
    // in templates_ yet, so it is caught here instead of recursing without end. A field that
    // refers to a template still being loaded comes through ResolveTemplate and is refused as
    // well.
    if (std::find(loading_.begin(), loading_.end(), name) != loading_.end())
      throw ContentError(file + ": the template contains itself");
    loading_.push_back(name);
    struct PopGuard {
      std::vector<std::string>& v;
      ~PopGuard() { v.pop_back(); }
    } guard{loading_};
    const json doc = ReadJson(file);
    auto roots = BuildObjects(json::array({doc}), file);
    SceneObject& ref = *roots.front();
    // Stored only once fully built, so a template that failed is read again on the next request.
    // Moving the pointer leaves the object where it is, and `ref` stays valid.
    templates_[name] = std::move(roots.front());
    return ref;
  });
}

std::shared_ptr<const void> ContentLibrary::Asset(const std::string& name, std::type_index type) {
  return Recorded([&]() -> std::shared_ptr<const void> {
    const std::string file = "data/" + name + ".json";
    auto it = assets_.find(name);
    if (it == assets_.end()) {
      const json doc = ReadJson(file);
      if (!doc.is_object() || !doc.contains("type") || !doc.contains("value"))
        throw ContentError(file + ": a data asset needs \"type\" and \"value\"");
      if (!doc.at("type").is_string()) throw ContentError(file + ": \"type\" must be a text");
      const std::string typeName = doc.at("type").get<std::string>();
      const auto* assetType = ComponentRegistry::Global().FindAsset(typeName);
      if (!assetType) throw ContentError(file + ": unknown data asset type \"" + typeName + "\"");
      try {
        it = assets_.emplace(name, assetType->parse(doc.at("value"))).first;
      } catch (const std::exception& e) {
        throw ContentError(file + ": " + e.what());
      }
      assetTypes_.emplace(name, assetType->type);
    }
    // Checked on every call, cached or not, because the typed Asset<T> casts the result without a
    // check of its own.
    if (assetTypes_.at(name) != type) throw ContentError(file + ": the asset is not of the expected type");
    return it->second;
  });
}

// Ends the life of the template objects, so references from Template dangle afterwards; assets
// live on while someone shares them. failure_ is kept.
void ContentLibrary::Clear() {
  templates_.clear();
  assets_.clear();
  assetTypes_.clear();
}

}  // namespace platform
