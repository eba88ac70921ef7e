#pragma once
// A typed signal: the code where something happens emits it, and whoever cares connects a slot. Emitting calls the
// slots synchronously, in connection order, at the emitting line, so the order of effects stays where the emitter
// put it. A slot belongs to a listener (a component or any Referable): once the listener is gone its slot is never
// called again and is dropped at the next emission.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Ref.h"

namespace platform {

template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  /// Calls `slot` at every later Emit while `listener` lives. A listener may connect several slots.
  void Connect(const Referable& listener, Slot slot) {
    slots_.push_back({&listener, listener.lifetime(), std::move(slot)});
  }
  /// Removes every slot of `listener`; nothing happens when it has none.
  void Disconnect(const Referable& listener) {
    for (Entry& entry : slots_)
      if (entry.listener == &listener) entry.life.reset();
    Prune();
  }

  /// Calls the slots of the live listeners. A slot connected during the emission is first called at the next
  /// one; a listener that dies or disconnects during it is skipped from then on.
  /// An exception from a slot ends the emission there and reaches the emitter.
  void Emit(Args... args) {
    {
      Emitting guard(emitting_);
      const size_t count = slots_.size();
      for (size_t i = 0; i < count; ++i) {
        if (!slots_[i].alive()) continue;
        Slot slot = slots_[i].slot;  // a copy: the slot may connect others, which moves the list
        slot(args...);
      }
    }
    Prune();
  }

  /// The number of live listeners' slots.
  size_t SlotCount() const {
    return size_t(std::count_if(slots_.begin(), slots_.end(), [](const Entry& e) { return e.alive(); }));
  }

 private:
  struct Entry {
    const Referable* listener;
    std::shared_ptr<Lifetime> life;
    Slot slot;
    bool alive() const { return life && life->alive; }
  };
  struct Emitting {
    explicit Emitting(int& depth) : depth_(depth) { ++depth_; }
    ~Emitting() { --depth_; }
    int& depth_;
  };
  // Only outside every emission: an emission in progress (perhaps an outer one of a nested emit) walks by index.
  void Prune() {
    if (emitting_ > 0) return;
    slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [](const Entry& e) { return !e.alive(); }), slots_.end());
  }

  std::vector<Entry> slots_;
  int emitting_ = 0;
};

}  // namespace platform
