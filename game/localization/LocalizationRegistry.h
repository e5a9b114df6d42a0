#pragma once
// Registers the localisation components with the scene-data reader.

namespace engine {
class TypeRegistry;
}

namespace TavrelGames::Localization {
void RegisterLocalizationTypes(engine::TypeRegistry& registry);
}
