#pragma once

namespace engine {
class TypeRegistry;
}

namespace TavrelGames::API {

// Registers the component types of the api folder.
void RegisterApiTypes(engine::TypeRegistry& registry);

}  // namespace TavrelGames::API
