#pragma once

namespace engine {
class TypeRegistry;
}

namespace TavrelGames::Aerowisp::Data {

// Registers the component types of the persistence folder.
void RegisterPersistenceTypes(engine::TypeRegistry& registry);

}  // namespace TavrelGames::Aerowisp::Data
