#pragma once
// The stand-in advertisement's words from the game's language table, English
// where the table has none.

#include "engine/ads/LocalAdTexts.h"

namespace TavrelGames::Monetization::Ads {

engine::LocalAdTexts LocalisedAdTexts();

}  // namespace TavrelGames::Monetization::Ads
