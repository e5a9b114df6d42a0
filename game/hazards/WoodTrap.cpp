#include "game/hazards/WoodTrap.h"

#include "engine/core/Random.h"
#include "engine/scene/FieldCodec.h"

void WoodTrap::Reflect(engine::TypeBuilder& t) {
  t.Field("animator", &WoodTrap::animator)
      .Field("trapIntervall", &WoodTrap::trapIntervall)
      .Field("timeTillReset", &WoodTrap::timeTillReset)
      .Field("randomizeStart", &WoodTrap::randomizeStart)
      .Field("randomTimeIntervallMin", &WoodTrap::randomTimeIntervallMin)
      .Field("randomTimeIntervallMax", &WoodTrap::randomTimeIntervallMax)
      .Operation("Extend", &WoodTrap::Extend)
      .Operation("Retract", &WoodTrap::Retract);
}

void WoodTrap::OnCreate() {
  if (!animator) animator = GetComponent<engine::Animator>();
}

void WoodTrap::OnActivate() {
  // The chain outlives a deactivation; starting it again must not run two at once.
  CancelCalls();
  if (randomizeStart)
    CallLater("Extend", engine::Random::Range(randomTimeIntervallMin, randomTimeIntervallMax));
  else
    Extend();
}

// The extension sets "retract" and the retraction "extend": the trap's animation
// data is built around these names.
void WoodTrap::Extend() {
  ResetTriggers();
  if (animator) animator->SetTrigger(downAnimationTrigger);
  CallLater("Retract", timeTillReset);
}

void WoodTrap::Retract() {
  ResetTriggers();
  if (animator) animator->SetTrigger(upAnimationTrigger);
  CallLater("Extend", trapIntervall);
}

void WoodTrap::ResetTriggers() {
  if (!animator) return;
  animator->ResetTrigger(upAnimationTrigger);
  animator->ResetTrigger(downAnimationTrigger);
}
