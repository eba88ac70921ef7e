#pragma once
// An interface event such as a button's click: the listeners set in content (persistent calls of a named method
// on a component) and those added by code. Code can remove only its own listeners: RemoveAllListeners leaves the
// content's calls in place, as Unity's events do.
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Component.h"
#include "platform/ContentError.h"
#include "platform/Ref.h"

namespace platform {

class UiEvent {
 public:
  using ListenerId = int;

  UiEvent() = default;
  /// A copy (a template's instance) keeps the content's calls only; listeners belong to the code that added them.
  UiEvent(const UiEvent& other) : persistent_(other.persistent_) {}
  UiEvent& operator=(const UiEvent& other) {
    persistent_ = other.persistent_;
    listeners_.clear();
    return *this;
  }

  /// A call set in content: a method of a component, with its argument bound at load.
  struct PersistentCall {
    Ref<Component> target;
    std::string method;
    std::function<void(Component&)> call;
  };

  /// Adds a listener; the id removes it again.
  ListenerId AddListener(std::function<void()> listener);
  /// Removes a listener added in code; unknown ids are ignored.
  void RemoveListener(ListenerId id);
  /// Removes every listener added in code; the content's calls stay.
  void RemoveAllListeners();

  /// Calls the content's calls (those whose target still exists), then the code's listeners, each in the order it
  /// was added. Listeners added or removed meanwhile take effect at the next Invoke. An exception from a listener
  /// stops the rest and goes to the caller.
  void Invoke() const;

  int listenerCount() const { return int(listeners_.size()); }
  const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
  std::vector<PersistentCall>& persistentCalls() { return persistent_; }

 private:
  struct Listener {
    ListenerId id;
    std::function<void()> call;
  };
  std::vector<PersistentCall> persistent_;
  std::vector<Listener> listeners_;
  ListenerId nextId_ = 1;
};

/// The component methods that content may bind to interface events, by component type and method name:
///   EventMethods::Global().Register("HideSettingDialog", &UiManager::HideSettingDialog);
///   EventMethods::Global().Register("ReceiveSignInReward", &SignInManager::ReceiveSignInReward);  // (bool)
/// Methods take no argument, or one bool, int, float or std::string given by the call's "argument".
class EventMethods {
 public:
  /// The process-wide table: like the component registry, it describes the program's classes.
  static EventMethods& Global();

  template <class T>
  EventMethods& Register(const std::string& name, void (T::*method)()) {
    Add(typeid(T), name, [method, name](const nlohmann::json* argument) -> Call {
      if (argument) throw ContentError("method \"" + name + "\" takes no argument");
      return [method](Component& c) { (static_cast<T&>(c).*method)(); };
    });
    return *this;
  }
  template <class T, class A>
  EventMethods& Register(const std::string& name, void (T::*method)(A)) {
    using Value = std::decay_t<A>;
    static_assert(std::is_same_v<Value, bool> || std::is_same_v<Value, int> || std::is_same_v<Value, float> ||
                      std::is_same_v<Value, std::string>,
                  "event methods take a bool, int, float or std::string");
    Add(typeid(T), name, [method](const nlohmann::json* argument) -> Call {
      const Value value = ReadArgument<Value>(argument);
      return [method, value](Component& c) { (static_cast<T&>(c).*method)(value); };
    });
    return *this;
  }

  using Call = std::function<void(Component&)>;
  /// The call of `name` on a component of `type` with `argument` (nullptr when the content gives none).
  /// Throws ContentError when no such method is registered or the argument does not fit it.
  Call Bind(std::type_index type, const std::string& name, const nlohmann::json* argument) const;

 private:
  using Binder = std::function<Call(const nlohmann::json*)>;
  void Add(std::type_index type, const std::string& name, Binder binder);
  /// The argument as a V; throws ContentError when it is missing or of another type.
  template <class V>
  static V ReadArgument(const nlohmann::json* argument);

  std::unordered_map<std::type_index, std::unordered_map<std::string, Binder>> methods_;
};

}  // namespace platform
