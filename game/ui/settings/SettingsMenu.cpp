/*
 * Drives the settings panel: sound switches, tutorial, promotion code and user-name change.
 * Initialize caches the localized texts and wires the buttons, and OnActivate then refreshes what
 * depends on the savegame. Both online flows follow one pattern: the connection overlay goes up
 * when a request starts, and the success or failure handler takes it down before anything else.
 * Coins and names change only in the success handlers, which write the savegame, tell the currency
 * display and save. The name flow is driven from outside, by the registration panel calling the
 * DoOn methods.
 */
#include "game/ui/settings/SettingsMenu.h"

#include "engine/core/Log.h"
#include "engine/json/JsonRecord.h"
#include "engine/net/HttpForm.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "game/api/BaseApiCaller.h"
#include "game/api/PromoCodeResponse.h"
#include "game/localization/Manager.h"
#include "game/overlays/UiHandler.h"
#include "game/persistence/SavegameHandler.h"
#include "game/ui/shop/CurrencyDisplay.h"

namespace TavrelGames::Aerowisp::UI {

using API::BaseApiCaller;
using API::TavrelApiError;
using API::UsernameRegistration::UsernameRegistrationUI;
using Data::SavegameHandler;
using Localization::Manager;
using TavrelGames::UI::UiHandler;

// The strings are the names under which members are registered, so they must keep matching the
// scene data even if a C++ member is renamed. The operations are registered by name as well,
// including the two credits methods that have empty bodies.
void SettingsMenu::Reflect(engine::TypeBuilder& t) {
  BaseMenu::Reflect(t);
  t.Field("closeButton", &SettingsMenu::closeButton)
      .Field("toggleMusic", &SettingsMenu::toggleMusic)
      .Field("toggleMusicButtonImage", &SettingsMenu::toggleMusicButtonImage)
      .Field("musicOnSprite", &SettingsMenu::musicOnSprite)
      .Field("musicOffSprite", &SettingsMenu::musicOffSprite)
      .Field("musicIsOn", &SettingsMenu::musicIsOn)
      .Field("toggleSFX", &SettingsMenu::toggleSFX)
      .Field("toggleSfxButtonImage", &SettingsMenu::toggleSfxButtonImage)
      .Field("sfxOnSprite", &SettingsMenu::sfxOnSprite)
      .Field("sfxOffSprite", &SettingsMenu::sfxOffSprite)
      .Field("sfxIsOn", &SettingsMenu::sfxIsOn)
      .Field("allOn", &SettingsMenu::allOn)
      .Field("allOff", &SettingsMenu::allOff)
      .Field("musicOffSfxOn", &SettingsMenu::musicOffSfxOn)
      .Field("musicOnSfxOff", &SettingsMenu::musicOnSfxOff)
      .Field("showTutorialButton", &SettingsMenu::showTutorialButton)
      .Field("showCreditsButton", &SettingsMenu::showCreditsButton)
      .Field("sendCodeButton", &SettingsMenu::sendCodeButton)
      .Field("codeInputfield", &SettingsMenu::codeInputfield)
      .Field("codeSentInfoText", &SettingsMenu::codeSentInfoText)
      .Field("nameInputField", &SettingsMenu::nameInputField)
      .Field("playerIdText", &SettingsMenu::playerIdText)
      .Field("changeNameButtonCostText", &SettingsMenu::changeNameButtonCostText)
      .Field("usernameRegistrationUI", &SettingsMenu::usernameRegistrationUI)
      .Field("dataUploader", &SettingsMenu::dataUploader)
      .Operation("ToggleMusic", &SettingsMenu::ToggleMusic)
      .Operation("ToggleSfx", &SettingsMenu::ToggleSfx)
      .Operation("ShowTutorial", &SettingsMenu::ShowTutorial)
      .Operation("SendCode", &SettingsMenu::SendCode)
      .Operation("ShowCredits", &SettingsMenu::ShowCredits)
      .Operation("CloseCredits", &SettingsMenu::CloseCredits);
}

// The mark may stand anywhere in the name and its case counts: "Aerowisp42" and "xAerowisp" are
// default names, "aerowisp" and an empty name are not.
bool SettingsMenu::IsDefaultName(const std::string& name) { return name.find(defaultNameMark) != std::string::npos; }

// Uses the same test as the charge in DoOnUsernameUploadSuccess, so the price shown and the price
// taken agree: "Aerowisp42" gives "0", "Mia" gives "1000".
std::string SettingsMenu::NameChangeCostText(const std::string& currentName) {
  return IsDefaultName(currentName) ? "0" : std::to_string(costToChangeName);
}

// Each widget is optional: an unset reference just skips its wiring. The lookups come first
// because later methods read the cached texts instead of asking the localization again.
void SettingsMenu::Initialize() {
  playerIdTextString = Manager::GetLocalizedValue(playerIdKey);
  playerNotConnectedString = Manager::GetLocalizedValue(playerNotConnectedKey);
  usernameIsAvailableText = Manager::GetLocalizedValue(usernameIsAvailableKey);
  usernameSucessfullyChangedText = Manager::GetLocalizedValue(usernameSuccessfullyChangedKey);
  enterpromoCodeFailInvalidText = Manager::GetLocalizedValue(enterpromoCodeFailInvalidTextKey);
  enterpromoCodeFailAlreadyUsedText = Manager::GetLocalizedValue(enterpromoCodeFailAlreadyUsedTextKey);
  enterpromoCodeSuccessText = Manager::GetLocalizedValue(enterpromoCodeSuccessTextKey);

  if (auto* button = closeButton.get()) button->onClick.AddListener([this] { Close(); });
  if (auto* field = nameInputField.get()) field->SetText(SavegameHandler::GetUsername());
  ShowSwitchPictures();
  if (auto* button = toggleMusic.get()) button->onClick.AddListener([this] { ToggleMusic(); });
  if (auto* button = toggleSFX.get()) button->onClick.AddListener([this] { ToggleSfx(); });
  if (auto* button = showCreditsButton.get()) button->onClick.AddListener([this] { ShowCredits(); });
  if (auto* button = showTutorialButton.get()) button->onClick.AddListener([this] { ShowTutorial(); });
  if (auto* button = sendCodeButton.get()) button->onClick.AddListener([this] { SendCode(); });

  if (!usernameRegistrationUI) usernameRegistrationUI = gameObject().GetComponentInParent<UsernameRegistrationUI>();
  // From here on the registration panel reports name edits, check results and uploads to this
  // object.
  if (auto* panel = usernameRegistrationUI.get()) panel->Interface = this;
  // If this finds nothing either, the panel still works, but SendCode ends in its failure path.
  if (!dataUploader) dataUploader = GetComponent<API::RawDataUploader>();
}

// Brings the panel in line with the savegame each time it is shown. This also undoes leftovers of
// an earlier showing, such as a send button still disabled by a request that was dropped when the
// panel closed.
void SettingsMenu::OnActivate() {
  const bool registered = SavegameHandler::IsUserRegistered();
  if (auto* line = playerIdText.get())
    line->text = registered ? playerIdTextString + ": " + std::to_string(SavegameHandler::GetUserId())
                            : playerNotConnectedString;
  // Only the disabling happens here. A registered player gets the submit button from
  // DoOnNameCheckSuccess, once a name has been checked and can be paid for.
  if (!registered) SetSubmitButtonInteractable(false);
  if (auto* button = sendCodeButton.get()) button->interactable = registered;
  if (auto* field = nameInputField.get()) {
    field->interactable = registered;
    // Puts the saved name back, so a name typed earlier but not submitted is discarded.
    field->SetText(SavegameHandler::GetUsername());
  }
  if (auto* cost = changeNameButtonCostText.get()) cost->text = NameChangeCostText(SavegameHandler::GetUsername());
  SetInfoText("");
}

void SettingsMenu::OnDeactivate() {
  // A panel that goes with its scene leaves the overlay to go with it too: hiding it
  // then would build a fresh one that outlives the scene.
  if (!destroyed()) UiHandler::DisbaleInternetConnectionUi();
}

// ---- sound ----

const engine::AudioMixerSnapshot& SettingsMenu::SnapshotFor(bool musicOn, bool sfxOn) const {
  // Music picks the row and effects pick the entry: music on with effects off gives musicOnSfxOff,
  // both off gives allOff. The result refers to a member, so it must not outlive the panel.
  if (musicOn) return sfxOn ? allOn : musicOnSfxOff;
  return sfxOn ? musicOffSfxOn : allOff;
}

// Reads the switch fields, so a toggle has to flip its field before calling this. Both switches
// are always combined, since a single snapshot covers the pair.
void SettingsMenu::CheckSound() {
  const engine::AudioMixerSnapshot& snapshot = SnapshotFor(musicIsOn, sfxIsOn);
  if (!snapshot) engine::Log::Warning("SettingsMenu has no mixer snapshot for the switches' states");
  snapshot.TransitionTo(0);
}

// Derives both pictures from the fields, so it can be called at any time and also corrects a
// picture that the layout set differently.
void SettingsMenu::ShowSwitchPictures() {
  if (auto* image = toggleMusicButtonImage.get()) image->SetSprite((musicIsOn ? musicOnSprite : musicOffSprite).asset);
  if (auto* image = toggleSfxButtonImage.get()) image->SetSprite((sfxIsOn ? sfxOnSprite : sfxOffSprite).asset);
}

// The flip comes first because the mixer and the pictures are both worked out from the new state.
void SettingsMenu::ToggleMusic() {
  musicIsOn = !musicIsOn;
  CheckSound();
  ShowSwitchPictures();
}

void SettingsMenu::ToggleSfx() {
  sfxIsOn = !sfxIsOn;
  CheckSound();
  ShowSwitchPictures();
}

void SettingsMenu::ShowTutorial() {
  // The loading screen goes up before the load is requested, so that it is already showing while
  // the tutorial scene loads in the background.
  UiHandler::EnableLoadingScreen();
  engine::SceneManager::Current().LoadSceneInBackground(tutorialScene);
}

// ---- promotion code ----

void SettingsMenu::SendCode() {
  UiHandler::EnableInternetConnectionUi();
  engine::HttpForm form;
  form.AddField("id", std::to_string(SavegameHandler::GetUserId()));
  // Without an input field an empty code is still sent, and the answer is handled like that to a
  // wrong code.
  form.AddField("code", codeInputfield ? codeInputfield->text() : std::string());
  // Prevents a second request while this one is running. Both result handlers enable the button
  // again.
  if (auto* button = sendCodeButton.get()) button->interactable = false;
  API::RawDataUploader* uploader = dataUploader.get();
  if (!uploader) {
    engine::Log::Error("SettingsMenu has no RawDataUploader; the promotion code was not sent");
    // Goes through the normal failure handler because the overlay is already up and the button
    // already disabled; a bare return would leave the panel stuck in that state.
    DoOnFailPromoCode(TavrelApiError::UNKNOWNERROR);
    return;
  }
  // Run by this panel: closing it drops the request.
  StartRoutine(uploader->SendFormRequest(
      BaseApiCaller::GenerateApiUrl(BaseApiCaller::BASEURL(), promoCodeApiPath), std::move(form),
      [this](const std::vector<std::uint8_t>& response) { DoOnSuccessFullPromoCode(response); },
      [this](TavrelApiError error) { DoOnFailPromoCode(error); }));
}

// The overlay and the button are restored before the answer is read, so none of the early returns
// below can leave them blocked.
void SettingsMenu::DoOnSuccessFullPromoCode(const std::vector<std::uint8_t>& response) {
  UiHandler::DisbaleInternetConnectionUi();
  if (auto* button = sendCodeButton.get()) button->interactable = true;
  API::RedeemCode::PromoCodeResponse answer;
  // An answer that cannot be parsed is reported as an unavailable server, and no coins are
  // credited.
  try {
    answer = engine::FromJson<API::RedeemCode::PromoCodeResponse>(BaseApiCaller::GetJsonStringFromByteArray(response));
  } catch (const engine::JsonError& e) {
    engine::Log::Warning(std::string("The promotion-code answer is not understood: ") + e.what());
    SetCodeSentInfo(Manager::GetLocalizedValue(serverIsNotAvailableKey));
    return;
  }
  // A well-formed answer without a positive amount counts as a code already used. With coins = 50
  // the text ends in " 50" and the same 50 goes to the savegame and to the currency display.
  if (answer.coins <= 0) {
    SetCodeSentInfo(enterpromoCodeFailAlreadyUsedText);
    return;
  }
  SetCodeSentInfo(enterpromoCodeSuccessText + " " + std::to_string(answer.coins));
  SavegameHandler::AddCoins(answer.coins);
  CurrencyDisplay::AddAmountOverTime(answer.coins);
  // Saved last, after the coins have been added, so that the stored savegame includes them.
  SavegameHandler::SaveSavegame();
}

// Undoes the waiting state set by SendCode, then picks a text for the error. UNKNOWNERROR also
// comes from SendCode itself when there is no uploader.
void SettingsMenu::DoOnFailPromoCode(TavrelApiError error) {
  UiHandler::DisbaleInternetConnectionUi();
  if (auto* button = sendCodeButton.get()) button->interactable = true;
  switch (error) {
    case TavrelApiError::UNKNOWNERROR:
      SetCodeSentInfo(Manager::GetLocalizedValue(serverIsNotAvailableKey));
      break;
    case TavrelApiError::ERROR_400:
      SetCodeSentInfo(enterpromoCodeFailInvalidText);
      break;
    case TavrelApiError::ERROR_401:
      break;
    case TavrelApiError::NETWORKERROR:
      SetCodeSentInfo(Manager::GetLocalizedValue(checkInternetConnectionKey));
      break;
  }
}

// ---- user name ----

void SettingsMenu::DoOnNameInputfieldValueChanged(const std::string&) { UiHandler::EnableInternetConnectionUi(); }

// Decides whether a name that passed the check may be submitted. It only prepares the button;
// payment waits until the upload has succeeded.
void SettingsMenu::DoOnNameCheckSuccess(const std::string& checkedName) {
  UiHandler::DisbaleInternetConnectionUi();
  const std::string current = SavegameHandler::GetUsername();
  // The player's own name is no change, so there is nothing to announce or to sell.
  if (checkedName == current) {
    SetInfoText("");
    SetSubmitButtonInteractable(false);
    return;
  }
  SetInfoText(usernameIsAvailableText);
  // Exactly 1000 coins are enough. With 999 the button stays off, unless the current name is a
  // default one, in which case even 0 coins will do.
  SetSubmitButtonInteractable(SavegameHandler::GetCoins() >= costToChangeName || IsDefaultName(current));
}

void SettingsMenu::DoOnNameCheckFail(TavrelApiError) {
  UiHandler::DisbaleInternetConnectionUi();
  // A failed check on the name the player already has is no problem to report, so the message is
  // cleared. For any other text in the field the message is left as it is.
  if (nameInputField && nameInputField->text() == SavegameHandler::GetUsername()) SetInfoText("");
}

// The name is kept in tmpName because the upload's success callback delivers only the response
// bytes, not the name that was sent.
void SettingsMenu::DoOnSubmitNameButtonClicked(const std::string& nameToSubmit) {
  UiHandler::EnableInternetConnectionUi();
  tmpName = nameToSubmit;
}

void SettingsMenu::DoOnUsernameUploadSuccess(const std::vector<std::uint8_t>&) {
  UiHandler::DisbaleInternetConnectionUi();
  SetInfoText(usernameSucessfullyChangedText);
  // Must look at the old name, so it runs before SetUsername. Going from "Aerowisp42" to "Mia"
  // costs nothing, while going from "Mia" to "Leo" takes 1000 coins from the savegame and from the
  // display.
  if (!IsDefaultName(SavegameHandler::GetUsername())) {
    SavegameHandler::AddCoins(-costToChangeName);
    CurrencyDisplay::AddAmountOverTime(-costToChangeName);
  }
  SavegameHandler::SetUsername(tmpName);
  SavegameHandler::SaveSavegame();
  // The next price follows from the new name: after a change to "Mia" the label reads "1000".
  if (auto* cost = changeNameButtonCostText.get()) cost->text = NameChangeCostText(tmpName);
}

// Name, coins and price label stay as they were, because only a successful upload changes them.
void SettingsMenu::DoOnUsernameUploadFail(TavrelApiError) { UiHandler::DisbaleInternetConnectionUi(); }

// ---- widgets ----

void SettingsMenu::SetCodeSentInfo(const std::string& text) {
  if (auto* info = codeSentInfoText.get()) info->text = text;
}

// The message line belongs to the registration panel; without that panel the text is dropped
// silently.
void SettingsMenu::SetInfoText(const std::string& text) {
  if (auto* panel = usernameRegistrationUI.get()) panel->SetInfoText(text);
}

void SettingsMenu::SetSubmitButtonInteractable(bool interactable) {
  if (auto* panel = usernameRegistrationUI.get()) panel->SetSubmitButtonInteractable(interactable);
}

}  // namespace TavrelGames::Aerowisp::UI
