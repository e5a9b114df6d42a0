#pragma once
// Registers the upgrade shops and the coin display with the scene-data reader.

namespace engine {
class TypeRegistry;
}

namespace TavrelGames::Aerowisp::UI {
void RegisterShopTypes(engine::TypeRegistry& registry);
}
