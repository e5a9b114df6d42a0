/*
 * Adds AdHandler, the component type of this folder, to the registry passed in.
 */
#include "game/ads/AdsRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "game/ads/AdHandler.h"

namespace TavrelGames::Monetization::Ads {

void RegisterAdsTypes(engine::TypeRegistry& registry) { registry.Add<AdHandler>(); }

}  // namespace TavrelGames::Monetization::Ads
