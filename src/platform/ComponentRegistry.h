#pragma once
// The registry of component types and their fields, as an editor knows them: the content loader creates
// components by type name and fills their fields from JSON; template copies redirect reference fields.
//
//   ComponentRegistry::Global().Register<WaiterManager>("WaiterManager")
//       .Field("waiterData", &WaiterManager::waiterData)   // "asset:WaiterData"
//       .Field("waiters", &WaiterManager::waiters);        // "/World/Shops/Shop1/Waiters"
//
// Field kinds: bool, int, float, double, std::string, enums (JSON integers), Vec2/Vec3/Vec4 (arrays), Quat (Euler
// degrees), Ref<SceneObject> (a path "/Root/Child" or "template:Name"), Ref<C> for a component type C (the
// component of that type on the object at the path), AssetRef<A> ("asset:Name"), and std::vector of any of them.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Component.h"
#include "platform/ContentError.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Require.h"

namespace platform {

/// Resolves what content fields name while a file loads; throws ContentError when a name leads nowhere.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  virtual SceneObject* ResolveObject(const std::string& path) = 0;
  virtual SceneObject* ResolveTemplate(const std::string& name) = 0;
  virtual std::shared_ptr<const void> ResolveAsset(const std::string& name, std::type_index type) = 0;
};

/// Redirects references from an original hierarchy to its copy.
struct ReferenceRemap {
  std::function<SceneObject*(SceneObject*)> object;
  std::function<Component*(Component*)> component;
};

/// A shared, read-only data asset from content/data.
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  explicit AssetRef(std::shared_ptr<const T> asset) : asset_(std::move(asset)) {}
  const T* get() const { return asset_.get(); }
  const T* operator->() const { return asset_.get(); }
  const T& operator*() const { return *asset_; }
  explicit operator bool() const { return asset_ != nullptr; }

 private:
  std::shared_ptr<const T> asset_;
};

template <class T>
struct FieldTraits;

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
}  // namespace detail

/// A content number as `T`: a whole number within T's range for integers, a finite number within T's range for
/// floating point. Anything else throws ContentError saying what was expected.
template <class T>
  requires std::is_arithmetic_v<T> && (!std::is_same_v<T, bool>)
T ReadNumber(const nlohmann::json& j) {
  if constexpr (std::is_integral_v<T>) {
    const bool fits = j.is_number_unsigned() ? std::in_range<T>(j.get<std::uint64_t>())
                                             : j.is_number_integer() && std::in_range<T>(j.get<std::int64_t>());
    if (!fits)
      throw ContentError("expected a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                         std::to_string(std::numeric_limits<T>::max()) + ", got " + j.dump());
    return static_cast<T>(j.is_number_unsigned() ? T(j.get<std::uint64_t>()) : T(j.get<std::int64_t>()));
  } else {
    const double value = j.is_number() ? j.get<double>() : std::numeric_limits<double>::quiet_NaN();
    // NaN fails both comparisons.
    if (!(std::abs(value) <= double(std::numeric_limits<T>::max())))
      throw ContentError("expected a finite number, got " + j.dump());
    return static_cast<T>(value);
  }
}

/// A content text or truth value as `T`; anything else throws ContentError saying what was expected.
template <class T>
  requires std::is_same_v<T, bool> || std::is_same_v<T, std::string>
T ReadValue(const nlohmann::json& j) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) throw ContentError("expected true or false, got " + j.dump());
  } else {
    if (!j.is_string()) throw ContentError("expected a text, got " + j.dump());
  }
  return j.get<T>();
}

template <class T>
  requires std::is_same_v<T, bool> || std::is_same_v<T, std::string>
struct FieldTraits<T> {
  static void Load(T& out, const nlohmann::json& j, LoadContext&) { out = ReadValue<T>(j); }
  static void Remap(T&, const ReferenceRemap&) {}
};

template <class T>
  requires std::is_arithmetic_v<T> && (!std::is_same_v<T, bool>)
struct FieldTraits<T> {
  static void Load(T& out, const nlohmann::json& j, LoadContext&) { out = ReadNumber<T>(j); }
  static void Remap(T&, const ReferenceRemap&) {}
};

template <class T>
  requires std::is_enum_v<T>
struct FieldTraits<T> {
  static void Load(T& out, const nlohmann::json& j, LoadContext&) {
    out = static_cast<T>(ReadNumber<std::underlying_type_t<T>>(j));
  }
  static void Remap(T&, const ReferenceRemap&) {}
};

template <glm::length_t N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static void Load(V& out, const nlohmann::json& j, LoadContext&) {
    if (!j.is_array() || j.size() != size_t(N))
      throw ContentError("expected an array of " + std::to_string(N) + " numbers");
    for (glm::length_t i = 0; i < N; ++i) out[i] = ReadNumber<float>(j[size_t(i)]);
  }
  static void Remap(V&, const ReferenceRemap&) {}
};

template <>
struct FieldTraits<Quat> {
  static void Load(Quat& out, const nlohmann::json& j, LoadContext& ctx) {
    Vec3 e;
    FieldTraits<Vec3>::Load(e, j, ctx);
    out = EulerToQuat(e);
  }
  static void Remap(Quat&, const ReferenceRemap&) {}
};

template <>
struct FieldTraits<Ref<SceneObject>> {
  static void Load(Ref<SceneObject>& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
      out.Reset();
      return;
    }
    const std::string text = ReadValue<std::string>(j);
    static const std::string kTemplate = "template:";
    if (text.rfind(kTemplate, 0) == 0)
      out.Reset(ctx.ResolveTemplate(text.substr(kTemplate.size())));
    else
      out.Reset(ctx.ResolveObject(text));
  }
  static void Remap(Ref<SceneObject>& r, const ReferenceRemap& m) {
    if (r) r.Reset(m.object(r.get()));
  }
};

template <class C>
  requires std::is_base_of_v<Component, C>
struct FieldTraits<Ref<C>> {
  static void Load(Ref<C>& out, const nlohmann::json& j, LoadContext& ctx) {
    Ref<SceneObject> object;
    FieldTraits<Ref<SceneObject>>::Load(object, j, ctx);
    if (!object) {
      out.Reset();
      return;
    }
    C* c = object->GetComponent<C>();
    if (!c) throw ContentError("object " + object->Path() + " has no component of the field's type");
    out.Reset(c);
  }
  static void Remap(Ref<C>& r, const ReferenceRemap& m) {
    if (r) r.Reset(static_cast<C*>(m.component(r.get())));
  }
};

template <class A>
struct FieldTraits<AssetRef<A>> {
  static void Load(AssetRef<A>& out, const nlohmann::json& j, LoadContext& ctx) {
    const std::string text = ReadValue<std::string>(j);
    static const std::string kAsset = "asset:";
    if (text.rfind(kAsset, 0) != 0) throw ContentError("expected \"asset:Name\", got \"" + text + "\"");
    out = AssetRef<A>(std::static_pointer_cast<const A>(ctx.ResolveAsset(text.substr(kAsset.size()), typeid(A))));
  }
  static void Remap(AssetRef<A>&, const ReferenceRemap&) {}
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void Load(std::vector<T>& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) throw ContentError("expected an array");
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldTraits<T>::Load(out[i], j[i], ctx);
      } catch (const std::exception& e) {
        throw ContentError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
  }
  static void Remap(std::vector<T>& v, const ReferenceRemap& m) {
    for (auto& x : v) FieldTraits<T>::Remap(x, m);
  }
};

/// What the registry knows of one component type.
struct ComponentType {
  struct Field {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> load;
    std::function<void(Component&, const ReferenceRemap&)> remap;
  };
  /// Something a component of the type cannot work without, on its own object: a child at a slash path, a
  /// component on the object itself, or a component on such a child.
  struct Requirement {
    std::string child;      // "" for the object itself
    std::string component;  // the class name of the component asked for, "" for the child alone
    std::function<bool(const SceneObject&)> carries;  // whether the object at `child` has that component
  };
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<Field> fields;
  std::vector<Requirement> requirements;
  const ComponentType* base = nullptr;  // fields and requirements of a registered base class are inherited

  const Field* FindField(const std::string& fieldName) const;
  /// What `owner` lacks of this type's requirements (and its bases'), as "needs \"Mode\"" or "needs an Image on
  /// \"Canvas/Progress\""; "" when it has everything.
  std::string Missing(const SceneObject& owner) const;
};

class ComponentRegistry {
 public:
  /// The process-wide registry: component types are static facts of the program, like its classes.
  static ComponentRegistry& Global();

  template <class T>
  class Builder {
   public:
    explicit Builder(ComponentType& type) : type_(&type) {}
    template <class M, class Owner>
    Builder& Field(const std::string& name, M Owner::*member) {
      static_assert(std::is_base_of_v<Owner, T>);
      type_->fields.push_back(ComponentType::Field{
          name,
          [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            FieldTraits<M>::Load(static_cast<T&>(c).*member, j, ctx);
          },
          [member](Component& c, const ReferenceRemap& m) { FieldTraits<M>::Remap(static_cast<T&>(c).*member, m); }});
      return *this;
    }
    /// A child at `path` ("Canvas" or "Canvas/Gold/Text") that every component of the type needs; broken content
    /// that leaves it out is a content error when the scene or template loads, not a fault when the part is used.
    Builder& Requires(std::string path) {
      type_->requirements.push_back(ComponentType::Requirement{std::move(path), "", nullptr});
      return *this;
    }
    /// A component C on the object itself (empty `path`) or on its child at `path`, needed likewise.
    template <class C>
    Builder& Requires(std::string path = "") {
      type_->requirements.push_back(ComponentType::Requirement{
          std::move(path), TypeName(typeid(C)), [](const SceneObject& o) { return o.GetComponent<C>() != nullptr; }});
      return *this;
    }
    /// Inherits the fields and requirements of an already registered base type.
    template <class B>
    Builder& Base() {
      type_->base = ComponentRegistry::Global().FindByType(typeid(B));
      return *this;
    }

   private:
    ComponentType* type_;
  };

  /// Registers (or re-registers, replacing the fields) a component type under its content name.
  template <class T>
  Builder<T> Register(const std::string& name) {
    ComponentType& t = Add(name, typeid(T));
    t.create = [] { return std::make_unique<T>(); };
    return Builder<T>(t);
  }

  const ComponentType* Find(const std::string& name) const;
  const ComponentType* FindByType(std::type_index type) const;
  /// Redirects every registered reference field of `c` (and of its registered bases).
  void RemapReferences(Component& c, const ReferenceRemap& remap) const;

  // --- Data assets --------------------------------------------------------------------------------------
  using AssetParser = std::function<std::shared_ptr<const void>(const nlohmann::json&)>;
  /// Registers a data asset type; files in content/data name it in their "type".
  template <class A>
  void RegisterAsset(const std::string& typeName, std::function<A(const nlohmann::json&)> parse) {
    assets_[typeName] = AssetType{typeid(A), [parse](const nlohmann::json& j) -> std::shared_ptr<const void> {
                                    return std::make_shared<const A>(parse(j));
                                  }};
  }
  struct AssetType {
    std::type_index type = typeid(void);
    AssetParser parse;
  };
  const AssetType* FindAsset(const std::string& typeName) const;

 private:
  ComponentType& Add(const std::string& name, std::type_index type);
  std::unordered_map<std::string, std::unique_ptr<ComponentType>> byName_;
  std::unordered_map<std::type_index, ComponentType*> byType_;
  std::unordered_map<std::string, AssetType> assets_;
};

}  // namespace platform
