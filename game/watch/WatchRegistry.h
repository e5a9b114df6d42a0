#pragma once

namespace engine {
class TypeRegistry;
}

namespace TavrelGames::Aerowisp::Watch {

// The components of watching a record.
void RegisterWatchTypes(engine::TypeRegistry& registry);

}  // namespace TavrelGames::Aerowisp::Watch
