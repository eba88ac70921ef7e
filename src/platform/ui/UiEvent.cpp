/*
 * Fires interface events and builds the calls that content names. Registration files a binder
 * under component type and method name; Bind finds it and runs it on the argument, so a mismatch
 * throws at binding, not when the event fires.
 */
#include "platform/ui/UiEvent.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace platform {

UiEvent::ListenerId UiEvent::AddListener(std::function<void()> listener) {
  // Ids count up and are not reused, so a stale id cannot remove a later listener.
  const ListenerId id = nextId_++;
  listeners_.push_back(Listener{id, std::move(listener)});
  return id;
}

void UiEvent::RemoveListener(ListenerId id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void UiEvent::RemoveAllListeners() { listeners_.clear(); }

void UiEvent::Invoke() const {
  // Copies: a listener may add or remove listeners of this very event.
  const std::vector<PersistentCall> persistent = persistent_;
  const std::vector<Listener> listeners = listeners_;
  // The target is looked up just before its call, so one destroyed by an earlier call is skipped.
  for (const PersistentCall& p : persistent)
    if (Component* target = p.target.get()) p.call(*target);
  for (const Listener& l : listeners) l.call();
}

EventMethods& EventMethods::Global() {
  static EventMethods methods;
  return methods;
}

void EventMethods::Add(std::type_index type, const std::string& name, Binder binder) {
  // Registering a name again for the same type replaces the earlier binder.
  methods_[type][name] = std::move(binder);
}

EventMethods::Call EventMethods::Bind(std::type_index type, const std::string& name,
                                      const nlohmann::json* argument) const {
  // The match is exact: a method registered under a base class is not found for a derived type.
  const auto byType = methods_.find(type);
  if (byType == methods_.end()) throw ContentError("the component has no event methods");
  const auto method = byType->second.find(name);
  if (method == byType->second.end()) throw ContentError("no event method \"" + name + "\"");
  return method->second(argument);
}

namespace {
template <class V>
bool HasType(const nlohmann::json& j) {
  // A float accepts 3 as well as 3.5, but an int rejects 3.0.
  if constexpr (std::is_same_v<V, bool>) return j.is_boolean();
  else if constexpr (std::is_same_v<V, int>) return j.is_number_integer();
  else if constexpr (std::is_same_v<V, float>) return j.is_number();
  else return j.is_string();
}
}  // namespace

template <class V>
V EventMethods::ReadArgument(const nlohmann::json* argument) {
  if (!argument) throw ContentError("the method needs an \"argument\"");
  if (!HasType<V>(*argument)) throw ContentError("the \"argument\" " + argument->dump() + " has the wrong type");
  return argument->get<V>();
}

// Register's templates in the header need these instantiations, as the body is defined here; a new
// argument type needs its own line.
template bool EventMethods::ReadArgument<bool>(const nlohmann::json*);
template int EventMethods::ReadArgument<int>(const nlohmann::json*);
template float EventMethods::ReadArgument<float>(const nlohmann::json*);
template std::string EventMethods::ReadArgument<std::string>(const nlohmann::json*);

}  // namespace platform
