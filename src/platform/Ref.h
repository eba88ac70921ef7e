#pragma once
// Non-owning references that cannot dangle: a Ref resolves to nothing once its target is gone.
#include <memory>

namespace platform {

/// Shared between an object and every Ref to it; the object clears it when it dies.
struct Lifetime {
  bool alive = true;
};

/// Something a Ref can point at. Owners keep it as a base or member.
class Referable {
 public:
  Referable() : lifetime_(std::make_shared<Lifetime>()) {}
  Referable(const Referable&) : lifetime_(std::make_shared<Lifetime>()) {}
  Referable& operator=(const Referable&) { return *this; }
  ~Referable() { lifetime_->alive = false; }

  const std::shared_ptr<Lifetime>& lifetime() const { return lifetime_; }
  /// Makes every existing Ref to this object resolve to nothing, before the object itself is freed.
  void Expire() { lifetime_->alive = false; }
  bool IsExpired() const { return !lifetime_->alive; }

 private:
  std::shared_ptr<Lifetime> lifetime_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : target_(other.get()), life_(other.get() ? other.lifetimeOf() : nullptr) {}

  void Reset(T* target = nullptr) {
    target_ = target;
    life_ = target ? static_cast<const Referable*>(target)->lifetime() : nullptr;
  }

  /// The target, or nullptr once it is gone or if none was set.
  T* get() const { return (life_ && life_->alive) ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

  const std::shared_ptr<Lifetime>& lifetimeOf() const { return life_; }

 private:
  T* target_ = nullptr;
  std::shared_ptr<Lifetime> life_;
};

}  // namespace platform
