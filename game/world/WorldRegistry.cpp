/*
 * RegisterWorldTypes adds this folder's component types to whichever registry the caller passes,
 * three by their plain names and three through Utilities. It keeps no state, and the registry
 * stays the caller's own.
 */
#include "game/world/WorldRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "game/world/CloudMovement.h"
#include "game/world/Disable.h"
#include "game/world/FPSDisplay.h"
#include "game/world/MobileRemover.h"
#include "game/world/PitchRandomizer.h"
#include "game/world/SparkleAnimationHandler.h"

namespace TavrelGames::Aerowisp::VFX {

void RegisterWorldTypes(engine::TypeRegistry& registry) {
  registry.Add<SparkleAnimationHandler>();
  registry.Add<CloudMovement>();
  registry.Add<FPSDisplay>();
  registry.Add<Utilities::MobileRemover>();
  registry.Add<Utilities::Scripts::Disable>();
  registry.Add<Utilities::Scripts::PitchRandomizer>();
}

}  // namespace TavrelGames::Aerowisp::VFX
