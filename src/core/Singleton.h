#pragma once
// Base of the manager objects: each class has one live object, reached through `Instance()`. A second object of
// the same class destroys itself on creation and the first keeps the role.
#include "platform/Component.h"

template <class T>
class Singleton : public platform::ComponentOf<T> {
 public:
  /// The live object of class T, or nullptr before its creation step and after its destruction.
  static T* Instance() { return instance; }
  static bool IsInitialized() { return instance != nullptr; }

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
