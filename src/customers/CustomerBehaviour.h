#pragma once
// The hook on the customer's browsing state: each time the animator enters it, one of the four browsing variants
// is drawn.
#include "platform/Animator.h"

class CustomerBehaviour : public platform::AnimatorStateHook {
 public:
  /// Number of browsing variants; "BrowseIndex" takes 0 .. BrowseVariants - 1.
  static constexpr int BrowseVariants = 4;

  /// Sets the animator's integer "BrowseIndex" to a uniformly random variant.
  void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layerIndex) override;
};
