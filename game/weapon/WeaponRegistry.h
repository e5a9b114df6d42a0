#pragma once

namespace engine {
class TypeRegistry;
}

namespace TavrelGames::Aerowisp::Weapon {

// Registers the component types of the weapon folder.
void RegisterWeaponTypes(engine::TypeRegistry& registry);

}  // namespace TavrelGames::Aerowisp::Weapon
