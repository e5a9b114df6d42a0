/*
 * Passes trigger contacts with ground objects on to an animation bool. Both trigger callbacks go
 * through SetGrounded, which filters by tag and writes the value under paramName.
 */
#include "game/character/GroundCheck.h"

#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/scene/FieldCodec.h"

namespace TavrelGames::Aerowisp::Character::Controls {

void GroundCheck::Reflect(engine::TypeBuilder& t) {
  t.Field("animator", &GroundCheck::animator).Field("paramName", &GroundCheck::paramName);
}

void GroundCheck::OnStart() {
  // A missing animator is only logged: the component stays, and SetGrounded then ignores its
  // contacts.
  if (!animator) engine::Log::Error("GroundCheck on " + gameObject().name() + " has no animation controller");
}

void GroundCheck::OnTriggerBegin(const engine::Collision& collision) { SetGrounded(collision, true); }
void GroundCheck::OnTriggerEnd(const engine::Collision& collision) { SetGrounded(collision, false); }

void GroundCheck::SetGrounded(const engine::Collision& collision, bool grounded) {
  if (collision.CompareTag("Ground") && animator) animator->SetBool(paramName, grounded);
}

}  // namespace TavrelGames::Aerowisp::Character::Controls
