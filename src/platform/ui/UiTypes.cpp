/*
 * Tells the content loader how the interface's components are written in JSON. RegisterUiTypes
 * enters each type in the global ComponentRegistry and ties content keys to members; the
 * FieldTraits specialisations convert the member types that need their own reading: enumerations,
 * a rectangle's position and an event's calls. In each, Load turns JSON into the value and Remap
 * redirects the references it holds. Event calls look their component type up in that same
 * registry, so a type must be registered before content that calls it is loaded. Bad content ends
 * in an exception whose text gains context on the way out.
 */
#include "platform/ui/UiTypes.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

namespace platform {

namespace {

/// An enumeration written in content by the names of its values.
template <class E, size_t N>
void LoadEnum(E& out, const nlohmann::json& j, const std::array<std::pair<std::string_view, E>, N>& names) {
  // Throws when the value is not a JSON string, so an enumeration can't be given as a number.
  const std::string text = j.get<std::string>();
  // Names match exactly, case included: "sliced" does not find Sliced.
  for (const auto& [name, value] : names)
    if (name == text) {
      out = value;
      return;
    }
  // Reached only when no name matched; `out` still has its earlier value. For an image type the
  // message ends "(one of Simple, Sliced, Filled)", in the table's order.
  std::string known;
  for (const auto& entry : names) known += (known.empty() ? "" : ", ") + std::string(entry.first);
  throw ContentError("unknown value \"" + text + "\" (one of " + known + ")");
}

}  // namespace

// This and the specialisations below must stay ahead of RegisterUiTypes: C++ requires an explicit
// specialisation to be declared before the first use that would instantiate the template.
template <>
struct FieldTraits<Canvas::RenderMode> {
  static void Load(Canvas::RenderMode& out, const nlohmann::json& j, LoadContext&) {
    using M = Canvas::RenderMode;
    // The array type is spelled out because a bare braced list would not let LoadEnum deduce E and
    // N. Keep the count in step with the entries: one entry too many does not compile, but one too
    // few leaves an empty name, which the text "" would then match.
    LoadEnum(out, j, std::array<std::pair<std::string_view, M>, 2>{{{"ScreenSpaceOverlay", M::ScreenSpaceOverlay},
                                                                     {"WorldSpace", M::WorldSpace}}});
  }
  // An enumeration holds no reference, so there is nothing to redirect.
  static void Remap(Canvas::RenderMode&, const ReferenceRemap&) {}
};

template <>
struct FieldTraits<CanvasScaler::ScaleMode> {
  static void Load(CanvasScaler::ScaleMode& out, const nlohmann::json& j, LoadContext&) {
    using M = CanvasScaler::ScaleMode;
    LoadEnum(out, j, std::array<std::pair<std::string_view, M>, 2>{{{"ConstantPixelSize", M::ConstantPixelSize},
                                                                     {"ScaleWithScreenSize", M::ScaleWithScreenSize}}});
  }
  static void Remap(CanvasScaler::ScaleMode&, const ReferenceRemap&) {}
};

template <>
struct FieldTraits<Image::Type> {
  static void Load(Image::Type& out, const nlohmann::json& j, LoadContext&) {
    using T = Image::Type;
    LoadEnum(out, j,
             std::array<std::pair<std::string_view, T>, 3>{
                 {{"Simple", T::Simple}, {"Sliced", T::Sliced}, {"Filled", T::Filled}}});
  }
  static void Remap(Image::Type&, const ReferenceRemap&) {}
};

template <>
struct FieldTraits<Image::FillMethod> {
  static void Load(Image::FillMethod& out, const nlohmann::json& j, LoadContext&) {
    using F = Image::FillMethod;
    LoadEnum(out, j,
             std::array<std::pair<std::string_view, F>, 2>{
                 {{"Horizontal", F::Horizontal}, {"Radial360", F::Radial360}}});
  }
  static void Remap(Image::FillMethod&, const ReferenceRemap&) {}
};

template <>
struct FieldTraits<Text::Alignment> {
  static void Load(Text::Alignment& out, const nlohmann::json& j, LoadContext&) {
    using A = Text::Alignment;
    LoadEnum(out, j,
             std::array<std::pair<std::string_view, A>, 9>{{{"UpperLeft", A::UpperLeft},
                                                             {"UpperCenter", A::UpperCenter},
                                                             {"UpperRight", A::UpperRight},
                                                             {"MiddleLeft", A::MiddleLeft},
                                                             {"MiddleCenter", A::MiddleCenter},
                                                             {"MiddleRight", A::MiddleRight},
                                                             {"LowerLeft", A::LowerLeft},
                                                             {"LowerCenter", A::LowerCenter},
                                                             {"LowerRight", A::LowerRight}}});
  }
  static void Remap(Text::Alignment&, const ReferenceRemap&) {}
};

// A position that also records whether content gave one, so that a written zero can be told from a
// missing key.
template <>
struct FieldTraits<RectTransform::ContentPosition> {
  static void Load(RectTransform::ContentPosition& out, const nlohmann::json& j, LoadContext& ctx) {
    FieldTraits<Vec2>::Load(out.value, j, ctx);
    // Set only after the Vec2 has loaded; if that throws, the position does not count as given.
    out.given = true;
  }
  static void Remap(RectTransform::ContentPosition&, const ReferenceRemap&) {}
};

/// Content calls: [{"target": "/Path", "component": "TypeName", "method": "Name", "argument": value?}, ...].
template <>
struct FieldTraits<UiEvent> {
  static void Load(UiEvent& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) throw ContentError("expected an array of calls");
    // Calls gather in a local list and replace the event's own only once all have loaded, so a
    // failure leaves the event as it was. An empty array clears it.
    std::vector<UiEvent::PersistentCall> calls;
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        calls.push_back(LoadCall(j[i], ctx));
      } catch (const std::exception& e) {
        // Puts the zero-based index in front: a failure in the third call reads "[2]: ...".
        throw ContentError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
    out.persistentCalls() = std::move(calls);
  }
  static void Remap(UiEvent& event, const ReferenceRemap& m) {
    // Only the target is redirected. The bound method was made from the type, the method name and
    // the argument, not from the target object, so it stays valid for the new one.
    for (UiEvent::PersistentCall& call : event.persistentCalls())
      if (call.target) call.target.Reset(m.component(call.target.get()));
  }

 private:
  // Resolves one call in full while loading: object, component, then method, each failure with its
  // own message.
  static UiEvent::PersistentCall LoadCall(const nlohmann::json& call, LoadContext& ctx) {
    for (const char* key : {"target", "component", "method"})
      if (!call.is_object() || !call.contains(key) || !call.at(key).is_string())
        throw ContentError("a call needs \"target\", \"component\" and \"method\" strings");
    // Safe to read keys here, as the loop above has thrown for anything but an object. Unknown
    // keys are refused so that a misspelt "argument" is not silently dropped; "comment" is
    // accepted and ignored.
    for (auto it = call.begin(); it != call.end(); ++it)
      if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "argument" &&
          it.key() != "comment")
        throw ContentError("unknown key \"" + it.key() + "\"");
    SceneObject* object = ctx.ResolveObject(call.at("target").get<std::string>());
    const std::string typeName = call.at("component").get<std::string>();
    const ComponentType* type = ComponentRegistry::Global().Find(typeName);
    if (!type) throw ContentError("unknown component type \"" + typeName + "\"");
    Component* target = nullptr;
    // Compares the exact dynamic type, so a component of a derived class does not match. With
    // several of the type on the object, the first in component order is taken.
    for (const auto& c : object->components())
      if (std::type_index(typeid(*c)) == type->type) {
        target = c.get();
        break;
      }
    if (!target) throw ContentError("object " + object->Path() + " has no " + typeName);
    const std::string method = call.at("method").get<std::string>();
    // A missing argument is passed as nullptr, which differs from an explicit JSON null: that one
    // arrives as a pointer to a null value.
    const nlohmann::json* argument = call.contains("argument") ? &call.at("argument") : nullptr;
    try {
      return UiEvent::PersistentCall{Ref<Component>(target), method,
                                     EventMethods::Global().Bind(type->type, method, argument)};
    } catch (const std::exception& e) {
      throw ContentError(typeName + "." + method + ": " + e.what());
    }
  }
};

namespace {

/// The fields every graphic has.
template <class T>
void GraphicFields(ComponentRegistry::Builder<T>& builder) {
  // These are pointers to Graphic's own members, so T has to derive from Graphic, as Image and
  // Text do.
  builder.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace

// The strings are the keys content uses: a member can be renamed freely, but changing a string
// breaks content already written with it.
void RegisterUiTypes() {
  ComponentRegistry& registry = ComponentRegistry::Global();
  registry.Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("anchoredPosition", &RectTransform::contentAnchoredPosition_);
  registry.Register<Canvas>("Canvas")
      .Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("faceCamera", &Canvas::faceCamera)
      .Field("worldCamera", &Canvas::worldCamera);
  registry.Register<CanvasScaler>("CanvasScaler")
      .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);

  // The builder is kept in a variable so that the shared graphic fields can be added before the
  // image's own.
  auto image = registry.Register<Image>("Image");
  GraphicFields(image);
  image.Field("sprite", &Image::sprite)
      .Field("imageType", &Image::type)  // "type" names the component itself
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("fillAmount", &Image::fillAmount_);

  auto text = registry.Register<Text>("Text");
  GraphicFields(text);
  text.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("supportRichText", &Text::supportRichText)
      .Field("bold", &Text::bold)
      .Field("outlineWidth", &Text::outlineWidth)
      .Field("outlineColor", &Text::outlineColor);

  registry.Register<Button>("Button")
      .Field("interactable", &Button::interactable_)
      .Field("onClick", &Button::onClick)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("normalColor", &Button::normalColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor);
  registry.Register<ScrollRect>("ScrollRect")
      .Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical);
  // It has no fields to load, but needs its entry for content to find the type by name.
  registry.Register<RectMask2D>("RectMask2D");
  registry.Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("depth", &Camera::depth)
      .Field("focusDistance", &Camera::focusDistance);
}

}  // namespace platform
