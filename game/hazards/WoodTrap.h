#pragma once
// A wood trap that thrusts its spikes out and pulls them back on its own timer.
// The spikes (tagged "WoodtrapSpike") do the harm; the animation data maps the two
// triggers to their movements.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

class WoodTrap : public engine::Component {
 public:
  static constexpr const char* TypeName = "WoodTrap";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::Animator> animator;  // found on the object when unset
  float trapIntervall = 2.3f;              // seconds from a retraction to the next extension
  float timeTillReset = 1;                 // seconds from an extension to the retraction
  bool randomizeStart = false;             // delay the first extension by a random time
  float randomTimeIntervallMin = 1;
  float randomTimeIntervallMax = 2;
  static constexpr const char* upAnimationTrigger = "extend";
  static constexpr const char* downAnimationTrigger = "retract";

  void Extend();
  void Retract();

 protected:
  void OnCreate() override;
  void OnActivate() override;

 private:
  void ResetTriggers();
};
