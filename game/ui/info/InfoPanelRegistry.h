#pragma once
// Registers the information panel's handler with the scene-data reader.

namespace engine {
class TypeRegistry;
}

namespace TavrelGames::UI {
void RegisterInfoPanelTypes(engine::TypeRegistry& registry);
}
