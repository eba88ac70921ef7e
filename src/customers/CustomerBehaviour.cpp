/*
 * Draws a fresh browsing variant for the animator on state entry, using the engine's random
 * numbers.
 */
#include "customers/CustomerBehaviour.h"

#include "platform/Engine.h"

void CustomerBehaviour::OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& /*state*/,
                                     int /*layerIndex*/) {
  animator.SetInteger("BrowseIndex", platform::Engine::Get().random.Range(0, BrowseVariants));
}
