/*
 * Hands the trap, plant, thorn and collider reset classes to the type registry passed in; they are
 * global classes, reached by outward name lookup.
 */
#include "game/hazards/HazardRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "game/hazards/CanonPlant.h"
#include "game/hazards/ResetBoxCollider.h"
#include "game/hazards/Thorn.h"
#include "game/hazards/WoodTrap.h"

namespace TavrelGames::Aerowisp::Hazards {

void RegisterHazardTypes(engine::TypeRegistry& registry) {
  registry.Add<WoodTrap>();
  registry.Add<CanonPlant>();
  registry.Add<Thorn>();
  registry.Add<ResetBoxCollider>();
}

}  // namespace TavrelGames::Aerowisp::Hazards
