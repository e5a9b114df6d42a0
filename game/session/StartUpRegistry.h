#pragma once

namespace engine {
class TypeRegistry;
}

namespace TavrelGames::Aerowisp {

// Registers the start scene's controller, the tutorial's end trigger and the plain main menu's parts.
void RegisterStartUpTypes(engine::TypeRegistry& registry);

}  // namespace TavrelGames::Aerowisp
