/*
 * Adds the shop's four component types to the given registry; a further shop component needs its
 * own Add call here.
 */
#include "game/ui/shop/ShopRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "game/ui/shop/CharacterImproveUI.h"
#include "game/ui/shop/CharacterImproveUI_V2.h"
#include "game/ui/shop/CurrencyDisplay.h"
#include "game/ui/shop/SliderLevelText.h"

namespace TavrelGames::Aerowisp::UI {

void RegisterShopTypes(engine::TypeRegistry& registry) {
  registry.Add<CurrencyDisplay>();
  registry.Add<CharacterImproveUI>();
  registry.Add<CharacterImproveUI_V2>();
  registry.Add<SliderLevelText>();
}

}  // namespace TavrelGames::Aerowisp::UI
