/*
 * Sets up the menu scene and links its shops, server registration and rewarded ad to the savegame.
 * While the player is unregistered, activation starts a repeating call that ends with the first
 * readable answer or when the menu is deactivated. Server and ad results arrive through callbacks
 * that hold a reference to the menu instead of a bare pointer. Whatever changes the savegame here
 * is followed by a save in the same method.
 */
#include "game/ui/menu/MainMenu.h"

#include <string>

#include "engine/analytics/Analytics.h"
#include "engine/core/Log.h"
#include "engine/json/JsonRecord.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/time/Time.h"
#include "game/ads/AdHandler.h"
#include "game/api/BaseApiCaller.h"
#include "game/api/GetIdResponse.h"
#include "game/overlays/UiHandler.h"
#include "game/persistence/SavegameHandler.h"
#include "game/ui/shop/CurrencyDisplay.h"

using TavrelGames::API::TavrelApiError;
using TavrelGames::Aerowisp::Data::SavegameHandler;
using TavrelGames::UI::UiHandler;

void MainMenu::Reflect(engine::TypeBuilder& t) {
  t.Field("characterImproveUI", &MainMenu::characterImproveUI)
      .Field("characterImproveUI_V2", &MainMenu::characterImproveUI_V2)
      .Field("usernameRegistrationUI", &MainMenu::usernameRegistrationUI)
      .Field("AdButton", &MainMenu::AdButton)
      .Field("buttons", &MainMenu::buttons)
      .Field("backButtons", &MainMenu::backButtons)
      .Operation("GetFreeCoins", &MainMenu::GetFreeCoins)
      .Operation("TryToConnectToServer", &MainMenu::TryToConnectToServer);
}

void MainMenu::OnCreate() {
  // A reference set in the scene wins; the search runs only when there is none.
  if (!usernameRegistrationUI)
    usernameRegistrationUI = GetComponentInChildren<TavrelGames::API::UsernameRegistration::UsernameRegistrationUI>(true);
  engine::Time::SetTargetFrameRate(30);
  // Reaching the menu is what start-up later reads as a played tutorial.
  SavegameHandler::PlayedTutorial(true);
  SavegameHandler::SaveSavegame();
}

void MainMenu::OnStart() {
  for (const auto& button : buttons)
    if (engine::UiButton* b = button.get()) b->onClick.AddListener([] { UiHandler::ClickedButton(); });
  for (const auto& button : backButtons)
    if (engine::UiButton* b = button.get()) b->onClick.AddListener([] { UiHandler::ClickedBackButton(); });
}

void MainMenu::OnActivate() {
  // Runs on every activation, so the shops are judged by the coins the player has now.
  CheckImprovements();
  // The name must match the operation registered in Reflect, so rename both together. The first
  // call has no delay, and the next ones follow every 30 seconds.
  if (!SavegameHandler::IsUserRegistered()) CallRepeating("TryToConnectToServer", 0, idRetrySeconds);
}

void MainMenu::OnDeactivate() {
  // Analytics events are written as they happen, so none wait to be sent here.
  CancelCalls();
}

void MainMenu::CheckImprovements() {
  if (auto* shop = characterImproveUI.get()) shop->CheckIfImprovementsArePossible();
  if (auto* shop = characterImproveUI_V2.get()) shop->CheckIfImprovementsArePossible();
}

void MainMenu::TryToConnectToServer() {
  // Each link may be missing: without a panel or its registration no request is sent, and the
  // timer simply comes round again.
  auto* panel = usernameRegistrationUI.get();
  auto* registration = panel ? panel->usernameRegistration.get() : nullptr;
  if (!registration) return;
  // The answer can arrive after the menu is gone. The reference is resolved only then, and the
  // answer is dropped if nothing is left to receive it.
  engine::Ref<MainMenu> self(this);
  registration->GetIdFromServer(
      [self](const std::vector<std::uint8_t>& response) {
        if (MainMenu* menu = self.get()) menu->GetIdSuccess(response);
      },
      [self](TavrelApiError error) {
        if (MainMenu* menu = self.get()) menu->GetIdError(error);
      });
}

// The whole answer is parsed before the savegame is touched, so an unreadable one leaves name and
// id as they were. The timer is cancelled only at the end, which keeps the retries going after the
// early return.
void MainMenu::GetIdSuccess(const std::vector<std::uint8_t>& response) {
  TavrelGames::API::UsernameRegistration::GetIdResponse answer;
  try {
    answer = engine::FromJson<TavrelGames::API::UsernameRegistration::GetIdResponse>(
        TavrelGames::API::BaseApiCaller::GetJsonStringFromByteArray(response));
  } catch (const engine::JsonError& e) {
    // An unreadable answer is no identity: the timer asks again.
    engine::Log::Warning(std::string("The user id answer is not readable: ") + e.what());
    return;
  }
  SavegameHandler::SetUsername(answer.name);
  SavegameHandler::SetUserId(answer.id);
  SavegameHandler::SaveSavegame();
  CancelCalls();
}

void MainMenu::GetFreeCoins() {
  engine::Analytics::CustomEvent("Free Coins clicked", {});
  engine::Ref<MainMenu> self(this);
  TavrelGames::Monetization::Ads::AdHandler::ShowAd(
      [self] {
        if (MainMenu* menu = self.get()) menu->FreeCoinsSuccess();
      },
      [self] {
        if (MainMenu* menu = self.get()) menu->FreeCoinsFail();
      });
}

// Runs from the ad's success callback, so the 500 coins are not granted on the click itself.
// CheckImprovements has to follow AddCoins, or the shops would still be judged by the old balance.
void MainMenu::FreeCoinsSuccess() {
  engine::Analytics::CustomEvent("Free Coins received", {});
  TavrelGames::Aerowisp::UI::CurrencyDisplay::AddAmountOverTime(numberOfCoinsAterAd);
  SavegameHandler::AddCoins(numberOfCoinsAterAd);
  SavegameHandler::SaveSavegame();
  CheckImprovements();
  // Once per visit of the scene.
  if (engine::UiButton* button = AdButton.get()) button->interactable = false;
}
