#pragma once

namespace engine {
class TypeRegistry;
}

namespace TavrelGames::Aerowisp::Character {

// Registers the component types of the character folder.
void RegisterCharacterTypes(engine::TypeRegistry& registry);

}  // namespace TavrelGames::Aerowisp::Character
