#pragma once

namespace engine {
class TypeRegistry;
}

namespace TavrelGames::UI {

// Registers the component types of the overlays folder.
void RegisterOverlayTypes(engine::TypeRegistry& registry);

}  // namespace TavrelGames::UI
