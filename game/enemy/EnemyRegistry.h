#pragma once

namespace engine {
class TypeRegistry;
}

namespace TavrelGames::Aerowisp::Character::Enemy {

// Registers the component types of the enemy folder.
void RegisterEnemyTypes(engine::TypeRegistry& registry);

}  // namespace TavrelGames::Aerowisp::Character::Enemy
