#pragma once
// What broken content may leave out. A child, a component or a manager that an operation cannot do its work
// without is required: its absence throws ContentError naming the object and what it lacks, and the frame loop
// logs that and ends the operation. Something that is only told or decorated (a redraw, a notification, a canvas
// turned to the camera) is looked up with Find, GetComponent or Instance and left alone when absent.
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/ContentError.h"
#include "platform/SceneObject.h"

namespace platform {

/// The class name of `type` as written in the code ("GameManager").
std::string TypeName(const std::type_info& type);

/// `owner`'s child by name or slash path ("Gold/Text"); throws ContentError "<owner path> has no \"<path>\"".
SceneObject& RequireChild(const SceneObject& owner, std::string_view path);

/// The T on `object`; throws ContentError "<object path> has no <T>".
template <class T>
T& RequireComponent(const SceneObject& object) {
  T* component = object.GetComponent<T>();
  if (!component) throw ContentError(object.Path() + " has no " + TypeName(typeid(T)));
  return *component;
}

}  // namespace platform
