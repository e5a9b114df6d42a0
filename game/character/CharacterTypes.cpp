/*
 * Adds two shared base components to the given registry; Health has pure virtual methods, so only
 * its subclasses can be instantiated.
 */
#include "game/character/CharacterTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/character/BaseCharacterMovement.h"
#include "game/character/Health.h"

namespace TavrelGames::Aerowisp::Character {

void RegisterCharacterTypes(engine::TypeRegistry& registry) {
  registry.Add<Health>();
  registry.Add<BaseCharacterMovement>();
}

}  // namespace TavrelGames::Aerowisp::Character
