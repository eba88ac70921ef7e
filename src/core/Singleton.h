#pragma once
// Base of the manager objects: each class has one live object, reached through `Instance()`. A second object of
// the same class destroys itself on creation and the first keeps the role. An operation that cannot work without
// a manager asks for it with `Require()`; one that only tells it something uses `Instance()` and skips it when
// absent (the rule of platform/Require.h).
#include "platform/Component.h"
#include "platform/Require.h"

template <class T>
class Singleton : public platform::ComponentOf<T> {
 public:
  /// The live object of class T, or nullptr before its creation step and after its destruction.
  static T* Instance() { return instance; }
  static bool IsInitialized() { return instance != nullptr; }
  /// The live object; throws platform::ContentError "the scene has no <T>" when there is none.
  static T& Require() {
    if (!instance) throw platform::ContentError("the scene has no " + platform::TypeName(typeid(T)));
    return *instance;
  }

  /// Creation handler: derived classes that override it call this first.
  void Awake() override {
    if (instance && instance != this) {
      this->gameObject().Destroy();
      return;
    }
    instance = static_cast<T*>(this);
  }

  /// Destruction handler: only the registered object clears the role.
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

 private:
  static inline T* instance = nullptr;
};
