#pragma once
// A pick-up is collected only by a collider on the object tagged "Player" (see
// DropableItem). The contacts of the player's untagged child colliders, such as
// the ground check, reach the player's components too: a pick-up met that way is
// not collected, so its effect must not be applied either.

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace TavrelGames::Aerowisp::Character {

inline constexpr const char* PICKUPCOLLECTORTAG = "Player";

// True when this side of the contact is a collider that collects pick-ups.
inline bool CollectsPickUps(const engine::Collision& contact) {
  return contact.otherCollider && contact.otherCollider->gameObject().CompareTag(PICKUPCOLLECTORTAG);
}

}  // namespace TavrelGames::Aerowisp::Character
