#pragma once
// Registers the settings panel and its credits page with the scene-data reader.

namespace engine {
class TypeRegistry;
}

namespace TavrelGames::Aerowisp::UI {
void RegisterSettingsTypes(engine::TypeRegistry& registry);
}
