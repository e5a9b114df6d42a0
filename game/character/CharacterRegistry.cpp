/*
 * Adds the character folder's components to the registry passed in, one Add call per type, and
 * keeps no state of its own.
 */
#include "game/character/CharacterRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "game/character/CameraShake.h"
#include "game/character/CharacterMovement.h"
#include "game/character/ConfineCalculator.h"
#include "game/character/Flip.h"
#include "game/character/GroundCheck.h"
#include "game/character/HurtScreenEdge.h"
#include "game/character/PlayerHealth.h"
#include "game/character/RectTransformBar.h"
#include "game/character/TransformBar.h"
#include "game/character/WeaponFire.h"

namespace TavrelGames::Aerowisp::Character {

void RegisterCharacterTypes(engine::TypeRegistry& registry) {
  registry.Add<Controls::CharacterMovement>();
  registry.Add<Controls::GroundCheck>();
  registry.Add<Flip>();
  registry.Add<PlayerHealth>();
  registry.Add<HurtScreenEdge>();
  registry.Add<TransformBar>();
  registry.Add<UI::RectTransformBar>();
  registry.Add<Controls::WeaponFire>();
  // CameraShake and ConfineCalculator are declared in the global namespace, so they resolve here
  // by outward lookup; a type of the same name in this namespace would be picked instead.
  registry.Add<CameraShake>();
  registry.Add<ConfineCalculator>();
}

}  // namespace TavrelGames::Aerowisp::Character
