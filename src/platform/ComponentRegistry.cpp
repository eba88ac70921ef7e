/*
 * Answers lookups of component and asset types by name or C++ type. Add stores each description,
 * and field lookup, requirement checks and remapping walk from a type up its base chain. The name
 * map owns the descriptions; the type map and base links only point at them.
 */
#include "platform/ComponentRegistry.h"

#include <string_view>

namespace platform {

// The derived type is searched first, so its field hides a base's field of the same name.
const ComponentType::Field* ComponentType::FindField(const std::string& fieldName) const {
  for (const ComponentType* t = this; t; t = t->base)
    for (const Field& f : t->fields)
      if (f.name == fieldName) return &f;
  return nullptr;
}

std::string ComponentType::Missing(const SceneObject& owner) const {
  for (const ComponentType* t = this; t; t = t->base)
    for (const Requirement& r : t->requirements) {
      const SceneObject* at = r.child.empty() ? &owner : owner.Find(r.child);
      if (!at) return "needs \"" + r.child + "\"";
      // A child-only requirement has a null carries, so its empty component name never reaches
      // front() below.
      if (r.carries && !r.carries(*at)) {
        const bool vowel = std::string_view("AEIOU").find(r.component.front()) != std::string_view::npos;
        return std::string("needs ") + (vowel ? "an " : "a ") + r.component +
               (r.child.empty() ? std::string() : " on \"" + r.child + "\"");
      }
    }
  return {};
}

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

ComponentType& ComponentRegistry::Add(const std::string& name, std::type_index type) {
  auto& slot = byName_[name];
  // Registering a name again reuses its object, so base links to it stay valid.
  if (!slot) slot = std::make_unique<ComponentType>();
  slot->name = name;
  slot->type = type;
  slot->fields.clear();
  slot->requirements.clear();
  byType_[type] = slot.get();
  return *slot;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::FindByType(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// Goes by the dynamic type of c; an unregistered one gives null and nothing is redirected.
void ComponentRegistry::RemapReferences(Component& c, const ReferenceRemap& remap) const {
  for (const ComponentType* t = FindByType(typeid(c)); t; t = t->base)
    for (const auto& f : t->fields) f.remap(c, remap);
}

const ComponentRegistry::AssetType* ComponentRegistry::FindAsset(const std::string& typeName) const {
  auto it = assets_.find(typeName);
  return it == assets_.end() ? nullptr : &it->second;
}

}  // namespace platform
