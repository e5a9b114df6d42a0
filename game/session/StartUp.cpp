/*
 * Decides behind the logo where the player goes: one who is registered or has the tutorial mark to
 * the main menu, a new one to the tutorial once the id request has succeeded or failed. No
 * decision loads a scene itself. LeaveFor notes the scene's name, and OnFrame loads it as soon as
 * no panel is open. The name and transfer code panels report through the DoOn methods, which can
 * also choose the scene. From the first choice on, leaving makes a late id answer do nothing.
 */
#include "game/session/StartUp.h"

#include <optional>
#include <utility>
#include <variant>

#include "engine/core/Log.h"
#include "engine/json/JsonRecord.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/time/Time.h"
#include "game/ads/AdHandler.h"
#include "game/api/BaseApiCaller.h"
#include "game/api/GetIdResponse.h"
#include "game/api/HighscoreApiCaller.h"
#include "game/api/ReplayUploader.h"
#include "game/localization/Manager.h"
#include "game/overlays/UiHandler.h"
#include "game/persistence/SavegameHandler.h"
#include "game/persistence/SerializationError.h"

namespace TavrelGames::Aerowisp {

using API::TavrelApiError;
using Data::SavegameHandler;
using TavrelGames::UI::UiHandler;
using TavrelGames::UI::UiType;

void StartUp::Reflect(engine::TypeBuilder& t) {
  t.Field("timeToDisplayLogo", &StartUp::timeToDisplayLogo)
      .Field("TutorialSceneName", &StartUp::TutorialSceneName)
      .Field("mainMenuSceneName", &StartUp::mainMenuSceneName)
      .Field("usernameRegistrationUI", &StartUp::usernameRegistrationUI)
      .Field("reedemCodeUI", &StartUp::reedemCodeUI);
}

void StartUp::OnCreate() { UiHandler::EnableUi(UiType::LoadingScreen); }

void StartUp::OnStart() {
  // The panels get this object as the receiver of the DoOn calls below.
  if (auto* panel = usernameRegistrationUI.get()) panel->Interface = this;
  if (auto* panel = reedemCodeUI.get()) panel->Interface = this;
  Monetization::Ads::AdHandler::Instance();  // starts the advertising service
  if (auto* highscores = API::Highscore::HighscoreApiCaller::Instance()) highscores->Init();
  // Records of new bests that did not get through last time.
  if (SavegameHandler::IsUserRegistered()) API::Replays::ReplayUploader::RetryPending(SavegameHandler::GetUserId());
}

void StartUp::OnFrame() {
  // While the player types a name or a code, nothing moves on under the panel.
  const bool panelOpen = APanelIsOpen();
  if (!panelOpen && !sceneToLoad.empty()) {
    // Emptying the name keeps later frames from requesting the same load again while it runs in
    // the background.
    engine::SceneManager::Current().LoadSceneInBackground(std::exchange(sceneToLoad, {}));
    return;
  }
  // Neither the logo time nor a decision moves on before the language tables are ready.
  if (!Localization::Manager::GetIsReady()) return;
  const bool newPlayer = !SavegameHandler::IsUserRegistered() && !SavegameHandler::PlayedTutorial();
  if (logoIsDisplayed && newPlayer && usernameRegistrationUI && usernameRegistrationUI->IsOpen()) {
    // The player chose to pick a name: the decision a new player's logo would end in, taken now.
    logoIsDisplayed = false;
    RequestIdFromServer();
    return;
  }
  // Runs on while a panel is open. With a logo time of 2 seconds and a panel closed after 5, the
  // decision falls in the next frame instead of after a new wait.
  tmpTimer += engine::Time::DeltaTime();
  if (panelOpen || !(tmpTimer > timeToDisplayLogo && logoIsDisplayed)) return;
  logoIsDisplayed = false;
  // The tutorial mark is also set when the id request fails, so such a player goes to the menu
  // although still unregistered.
  if (SavegameHandler::IsUserRegistered() || SavegameHandler::PlayedTutorial()) {
    LeaveFor(mainMenuSceneName);
    return;
  }
  RequestIdFromServer();
}

void StartUp::RequestIdFromServer() {
  auto* panel = usernameRegistrationUI.get();
  auto* registration = panel ? panel->usernameRegistration.get() : nullptr;
  // Treated like a failed request, so the player still reaches the tutorial.
  if (!registration) {
    engine::Log::Error("StartUp has no UsernameRegistration to ask for a user id");
    GetIdError(TavrelApiError::UNKNOWNERROR);
    return;
  }
  // The answer can arrive after this scene is gone; the callbacks then find the reference empty
  // and do nothing.
  engine::Ref<StartUp> self(this);
  registration->GetIdFromServer(
      [self](const std::vector<std::uint8_t>& response) {
        if (StartUp* startUp = self.get()) startUp->GetIdSuccess(response);
      },
      [self](TavrelApiError error) {
        if (StartUp* startUp = self.get()) startUp->GetIdError(error);
      });
}

void StartUp::GetIdSuccess(const std::vector<std::uint8_t>& response) {
  // A scene has been chosen already, for instance by a transferred savegame, whose name and id
  // this answer must not replace.
  if (leaving) return;
  API::UsernameRegistration::GetIdResponse answer;
  try {
    answer = engine::FromJson<API::UsernameRegistration::GetIdResponse>(
        API::BaseApiCaller::GetJsonStringFromByteArray(response));
  } catch (const engine::JsonError& e) {
    // A broken answer counts as no answer: the player still gets the tutorial.
    engine::Log::Warning(std::string("The user id answer is not readable: ") + e.what());
    GetIdError(TavrelApiError::UNKNOWNERROR);
    return;
  }
  SavegameHandler::SetUsername(answer.name);
  SavegameHandler::SetUserId(answer.id);
  SavegameHandler::PlayedTutorial(true);
  SavegameHandler::SaveSavegame();
  // The name check may have succeeded before the id was there; the submit button is then released
  // here.
  OfferSubmitWhenReady();
  // If the player is still typing a name, this only queues the tutorial, which waits in OnFrame
  // until the panel closes.
  LoadTutorial();
}

void StartUp::GetIdError(TavrelApiError) {
  if (leaving) return;
  // The player stays unregistered; the main menu asks again later.
  SavegameHandler::PlayedTutorial(true);
  // Saved with the tutorial mark, which leads the next start to the main menu.
  SavegameHandler::SaveSavegame();
  LoadTutorial();
}

void StartUp::LoadTutorial() {
  UiHandler::EnableUi(UiType::LoadingScreen);
  LeaveFor(TutorialSceneName);
}

// Stops the logo decision as well. A second call before the load replaces the waiting scene.
void StartUp::LeaveFor(const std::string& scene) {
  leaving = true;
  logoIsDisplayed = false;
  sceneToLoad = scene;
}

bool StartUp::APanelIsOpen() const {
  return (usernameRegistrationUI && usernameRegistrationUI->IsOpen()) || (reedemCodeUI && reedemCodeUI->IsOpen());
}

// Needs a name that passed the check, the same text still in the field, and a registered player.
// The check and the id request can finish in either order, so both success paths call this.
void StartUp::OfferSubmitWhenReady() {
  auto* panel = usernameRegistrationUI.get();
  if (panel && !availableName.empty() && availableName == panel->CurrentName() && SavegameHandler::IsUserRegistered())
    panel->SetSubmitButtonInteractable(true);
}

void StartUp::DoOnNameInputfieldValueChanged(const std::string&) {
  // An edited name loses its approval until a check succeeds again.
  availableName.clear();
  UiHandler::EnableUi(UiType::InternetConnection);
}

void StartUp::DoOnNameCheckSuccess(const std::string& checkedName) {
  UiHandler::DisableUi(UiType::InternetConnection);
  // The language table's text, so a German player does not read English here.
  const std::string available =
      Localization::Manager::GetLocalizedValueOr("usernameIsAvailable", "Username is available");
  if (auto* panel = usernameRegistrationUI.get()) panel->SetInfoText(available);
  availableName = checkedName;
  OfferSubmitWhenReady();
}

void StartUp::DoOnNameCheckFail(TavrelApiError) { UiHandler::DisableUi(UiType::InternetConnection); }

void StartUp::DoOnSubmitNameButtonClicked(const std::string& nameToSubmit) {
  UiHandler::EnableUi(UiType::InternetConnection);
  // The savegame is written in DoOnUsernameUploadSuccess, after the server has taken the name.
  SavegameHandler::SetUsername(nameToSubmit);
}

void StartUp::DoOnUsernameUploadSuccess(const std::vector<std::uint8_t>&) {
  UiHandler::DisableUi(UiType::InternetConnection);
  SavegameHandler::SaveSavegame();
  // The panel has done its job: the player goes on.
  if (auto* panel = usernameRegistrationUI.get()) panel->Close();
  // May choose the tutorial a second time when the id answer has queued it already; the name is
  // the same, so one load results.
  LoadTutorial();
}

void StartUp::DoOnUsernameUploadFail(TavrelApiError) { UiHandler::DisableUi(UiType::InternetConnection); }

void StartUp::DoOnSubmitCode(const std::string&) { UiHandler::EnableUi(UiType::InternetConnection); }

void StartUp::DoOnVaildCodeEntered(const std::vector<std::uint8_t>& response) {
  UiHandler::DisableUi(UiType::InternetConnection);
  // Stays empty both for an unreadable stream and for one that holds another type, so the single
  // test below covers the two cases.
  std::optional<Data::Savegame> restored;
  try {
    const auto root = API::BaseApiCaller::ByteArrayToObject(response);
    if (const auto* wrapper = std::get_if<Data::SavegameAsString>(&root)) restored = wrapper->GetSaveGame();
  } catch (const Data::SerializationError& e) {
    engine::Log::Warning(std::string("The transfer answer is not a savegame stream: ") + e.what());
  }
  if (!restored) {
    engine::Log::Warning("The transfer answer holds no savegame; nothing was changed");
    if (auto* panel = reedemCodeUI.get()) panel->SetInfoText(kUnreadableTransferText);
    return;
  }
  // Reached only with a fully read savegame; until here the current one is untouched.
  SavegameHandler::SetSavegame(std::move(*restored));
  SavegameHandler::SaveSavegame();
  if (auto* panel = reedemCodeUI.get()) panel->Close();
  UiHandler::EnableUi(UiType::LoadingScreen);
  // Takes the place of a tutorial that an earlier id answer may have queued behind the open panel.
  LeaveFor(mainMenuSceneName);
}

void StartUp::DoOnCheckFail(TavrelApiError) { UiHandler::DisableUi(UiType::InternetConnection); }

}  // namespace TavrelGames::Aerowisp
