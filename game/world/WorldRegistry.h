#pragma once

namespace engine {
class TypeRegistry;
}

namespace TavrelGames::Aerowisp::VFX {

// Registers the component types of the level-world folder.
void RegisterWorldTypes(engine::TypeRegistry& registry);

}  // namespace TavrelGames::Aerowisp::VFX
