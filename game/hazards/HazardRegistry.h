#pragma once

namespace engine {
class TypeRegistry;
}

namespace TavrelGames::Aerowisp::Hazards {

// Registers the traps, cannon plants, thorns and the collider reset.
void RegisterHazardTypes(engine::TypeRegistry& registry);

}  // namespace TavrelGames::Aerowisp::Hazards
