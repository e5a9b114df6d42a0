#pragma once

namespace engine {
class TypeRegistry;
}

namespace TavrelGames::Aerowisp::Items {

// Registers the component types of the items folder.
void RegisterItemTypes(engine::TypeRegistry& registry);

}  // namespace TavrelGames::Aerowisp::Items
