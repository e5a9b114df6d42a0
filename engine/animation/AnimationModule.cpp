#include "engine/animation/AnimationModule.h"

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"

namespace engine {
namespace detail {
std::vector<Animator*>& Animators();
}

AnimationModule::AnimationModule() { RegisterAnimationAssetLoaders(); }

void AnimationModule::Animate(float scaledSeconds) {
  // Events may create or destroy animators: walk a snapshot of safe handles.
  std::vector<Ref<Animator>> animators(detail::Animators().begin(), detail::Animators().end());
  // An animator destroyed by an earlier one's event yields null here; one created during the walk
  // waits for the next frame.
  for (auto& a : animators)
    if (Animator* animator = a.get(); animator && animator->isActiveAndEnabled()) animator->Advance(scaledSeconds);
}

}  // namespace engine
