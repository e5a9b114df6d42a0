#include "game/ads/LocalisedAdTexts.h"

#include "game/localization/Manager.h"

namespace TavrelGames::Monetization::Ads {

engine::LocalAdTexts LocalisedAdTexts() {
  using Localization::Manager;
  const engine::LocalAdTexts english;
  return {.caption = Manager::GetLocalizedValueOr("adCaption", english.caption),
          .testCaption = Manager::GetLocalizedValueOr("adTestCaption", english.testCaption),
          .countdown = Manager::GetLocalizedValueOr("adCountdown", english.countdown),
          .close = Manager::GetLocalizedValueOr("menuClose", english.close)};
}

}  // namespace TavrelGames::Monetization::Ads
