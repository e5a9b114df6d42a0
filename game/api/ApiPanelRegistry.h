#pragma once

namespace engine {
class TypeRegistry;
}

namespace TavrelGames::API {

// Registers the panels of the api folder (name registration, transfer code).
void RegisterApiPanelTypes(engine::TypeRegistry& registry);

}  // namespace TavrelGames::API
