#pragma once
// The main menu scene's set-up: frame rate, the tutorial counted as played, the
// click sounds of its buttons, a retried request for a server identity while the
// player has none, and free coins for a watched video once per visit.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UiButton.h"
#include "game/api/TavrelApiError.h"
#include "game/api/UsernameRegistrationUI.h"
#include "game/ui/shop/CharacterImproveUI.h"
#include "game/ui/shop/CharacterImproveUI_V2.h"

namespace engine {
class TypeBuilder;
}

class MainMenu : public engine::Component {
 public:
  static constexpr const char* TypeName = "MainMenu";
  static void Reflect(engine::TypeBuilder& t);

  static constexpr int32_t numberOfCoinsAterAd = 500;
  static constexpr float idRetrySeconds = 30;

  engine::Ref<TavrelGames::Aerowisp::UI::CharacterImproveUI> characterImproveUI;        // optional
  engine::Ref<TavrelGames::Aerowisp::UI::CharacterImproveUI_V2> characterImproveUI_V2;  // optional
  // Taken from the menu's object or children when unset.
  engine::Ref<TavrelGames::API::UsernameRegistration::UsernameRegistrationUI> usernameRegistrationUI;
  engine::Ref<engine::UiButton> AdButton;
  std::vector<engine::Ref<engine::UiButton>> buttons;      // play the click sound
  std::vector<engine::Ref<engine::UiButton>> backButtons;  // play the back sound

  void GetFreeCoins();
  void TryToConnectToServer();
  void GetIdSuccess(const std::vector<std::uint8_t>& response);
  void GetIdError(TavrelGames::API::TavrelApiError) {}  // the timer tries again
  void FreeCoinsSuccess();
  void FreeCoinsFail() {}

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void CheckImprovements();
};
