#pragma once

namespace engine {
class TypeRegistry;
}

namespace TavrelGames::Monetization::Ads {

// Registers the component types of the game's advertising folder.
void RegisterAdsTypes(engine::TypeRegistry& registry);

}  // namespace TavrelGames::Monetization::Ads
