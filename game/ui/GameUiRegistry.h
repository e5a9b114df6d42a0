#pragma once

namespace engine {
class TypeRegistry;
}

namespace TavrelGames::UI {

// Registers the component types of the game's interface folder.
void RegisterGameUiTypes(engine::TypeRegistry& registry);

}  // namespace TavrelGames::UI
