#pragma once
// The one shared hit-sparkle effect (the object tagged "SparkleAnimation"): it
// moves to the hit and plays one of its 28 sparkle states, replacing any
// sparkle still playing.

#include <array>
#include <span>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/world/SparkleAnimationType.h"

namespace TavrelGames::Aerowisp::VFX {

class SparkleAnimationHandler : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.VFX.SparkleAnimationHandler";
  static void Reflect(engine::TypeBuilder& t);

  using Names = std::array<const char*, 7>;
  static constexpr Names blueAnimations{"blue_sparkle_1", "blue_sparkle_2", "blue_sparkle_3", "blue_sparkle_4",
                                        "blue_sparkle_6", "blue_sparkle_8", "blue_sparkle_10"};
  static constexpr Names greenAnimations{"green_sparkle_1", "green_sparkle_2", "green_sparkle_3", "green_sparkle_4",
                                         "green_sparkle_6", "green_sparkle_8", "green_sparkle_10"};
  static constexpr Names purpleAnimations{"purple_sparkle_1", "purple_sparkle_2", "purple_sparkle_3",
                                          "purple_sparkle_4", "purple_sparkle_6", "purple_sparkle_8",
                                          "purple_sparkle_10"};
  static constexpr Names redAnimations{"red_sparkle_1", "red_sparkle_2", "red_sparkle_3", "red_sparkle_4",
                                       "red_sparkle_6", "red_sparkle_8", "red_sparkle_10"};
  static const std::array<const char*, 28> animations;  // blue, green, purple, red

  engine::Ref<engine::Animator> animator;  // this object's when unset
  int maxId = 0;                           // entries of `animations`, set when created

  // position: world.
  void PlayAnimation(SparkleAnimationType type, engine::Vec3 position);
  // `types` must not be empty (the caller checks).
  void PlayAnimation(std::span<const SparkleAnimationType> types, engine::Vec3 position);
  void PlayRandomAnimation(engine::Vec3 position);
  // An id outside 0 .. maxId - 1 plays a randomly chosen valid one.
  void PlayAnimation(int id, engine::Vec3 position);

 protected:
  void OnCreate() override;

 private:
  void Play(const char* state);
};

}  // namespace TavrelGames::Aerowisp::VFX
