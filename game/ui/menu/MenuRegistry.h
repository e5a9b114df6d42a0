#pragma once

namespace engine {
class TypeRegistry;
}

namespace TavrelGames::Aerowisp::UI {

// The main menu and level selection components.
void RegisterMenuTypes(engine::TypeRegistry& registry);

}  // namespace TavrelGames::Aerowisp::UI
