#pragma once

namespace engine {
class TypeRegistry;
}

namespace Assets::TavrelGames::Aerowisp::Tiles {

// Registers the destructible layer's component and the destructible tile kind.
void RegisterTilesTypes(engine::TypeRegistry& registry);

}  // namespace Assets::TavrelGames::Aerowisp::Tiles
