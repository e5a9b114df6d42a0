#pragma once

namespace engine {
class TypeRegistry;
}

namespace TavrelGames::Aerowisp::Data {

// Registers the component types of the session folder.
void RegisterSessionTypes(engine::TypeRegistry& registry);

}  // namespace TavrelGames::Aerowisp::Data
