#pragma once
// Registers the on-screen touch controls with the scene-data reader.

namespace engine {
class TypeRegistry;
}

namespace TavrelGames::Aerowisp::UI {
void RegisterTouchTypes(engine::TypeRegistry& registry);
}
