/*
 * Connects MeshRenderer to content loading: registration binds each JSON field name to a member,
 * and the FieldTraits specialization converts the shape's text to its enum value.
 */
#include "platform/MeshRenderer.h"

#include "platform/ComponentRegistry.h"

namespace platform {

template <>
struct FieldTraits<MeshRenderer::Shape> {
  // Names match exactly, in lower case. An unknown name throws and leaves `out` unchanged.
  static void Load(MeshRenderer::Shape& out, const nlohmann::json& j, LoadContext&) {
    const std::string s = j.get<std::string>();
    if (s == "box") out = MeshRenderer::Shape::Box;
    else if (s == "cylinder") out = MeshRenderer::Shape::Cylinder;
    else if (s == "sphere") out = MeshRenderer::Shape::Sphere;
    else if (s == "capsule") out = MeshRenderer::Shape::Capsule;
    else if (s == "plane") out = MeshRenderer::Shape::Plane;
    else throw ContentError("unknown shape \"" + s + "\"");
  }
  // An enum value holds no object reference, so there is nothing to remap.
  static void Remap(MeshRenderer::Shape&, const ReferenceRemap&) {}
};

void RegisterMeshRendererType() {
  // These strings are the keys used in content, so renaming one breaks existing data.
  ComponentRegistry::Global()
      .Register<MeshRenderer>("MeshRenderer")
      .Field("shape", &MeshRenderer::shape)
      .Field("size", &MeshRenderer::size)
      .Field("center", &MeshRenderer::center)
      .Field("color", &MeshRenderer::color)
      .Field("castShadow", &MeshRenderer::castShadow);
}

}  // namespace platform
