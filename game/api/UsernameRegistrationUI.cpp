/*
 * Drives the name panel: each edit starts an availability check, and submitting stores the name
 * for the savegame's user id. Results return through callbacks that update the panel and inform
 * the handler in Interface, if one is set. The submit button and the input field act as the state
 * of the process: an edit locks the button, a submission locks both, and the upload's outcome
 * releases them as far as it allows. The order of handler call and panel update differs between
 * the steps and decides whose change lasts.
 */
#include "game/api/UsernameRegistrationUI.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"
#include "game/localization/Manager.h"
#include "game/localization/WebHost.h"
#include "game/persistence/SavegameHandler.h"

namespace TavrelGames::API::UsernameRegistration {

using Aerowisp::Data::SavegameHandler;
using Localization::Manager;

// Starting values, shared by all panels because they are static. OnActivate replaces them with the
// language table's addresses where it has them.
std::string UsernameRegistrationUI::dataProtectionUrl = Localization::WebHost() + "/aer/datenschutz";
std::string UsernameRegistrationUI::termsOfUseUrl = Localization::WebHost() + "/aer/allgemine-geschaeftsbedingungen";

void UsernameRegistrationUI::Reflect(engine::TypeBuilder& t) {
  t.Field("myPanel", &UsernameRegistrationUI::myPanel)
      .Field("nameInputField", &UsernameRegistrationUI::nameInputField)
      .Field("nameInfoText", &UsernameRegistrationUI::nameInfoText)
      .Field("submitNameButton", &UsernameRegistrationUI::submitNameButton)
      .Field("alreadyRegisteredButton", &UsernameRegistrationUI::alreadyRegisteredButton)
      .Field("successfullNameCheckTextColor", &UsernameRegistrationUI::successfullNameCheckTextColor)
      .Field("failNameCheckTextColor", &UsernameRegistrationUI::failNameCheckTextColor)
      .Field("usernameRegistration", &UsernameRegistrationUI::usernameRegistration)
      .Field("dataProtectionButton", &UsernameRegistrationUI::dataProtectionButton)
      .Field("termsOfUseButton", &UsernameRegistrationUI::termsOfUseButton)
      .Operation("Open", &UsernameRegistrationUI::Open)
      .Operation("Close", &UsernameRegistrationUI::Close)
      .Operation("SubmitName", &UsernameRegistrationUI::SubmitName);
}

void UsernameRegistrationUI::OnCreate() {
  // The error texts are looked up once here, and GetErrorText returns these copies.
  checkInternetConnectionString = Manager::GetLocalizedValue(checkInternetConnectionKey);
  usernameIsNotAvailableText = Manager::GetLocalizedValue(usernameIsNotAvailableKey);
  serverIsNotAvailableText = Manager::GetLocalizedValue(serverIsNotAvailableKey);
  if (!usernameRegistration) usernameRegistration = GetComponent<UsernameRegistration>();
  if (auto* field = nameInputField.get())
    field->onValueChanged.AddListener([this](const std::string& text) { DoOnNameEdited(text); });
  if (auto* button = submitNameButton.get()) button->onClick.AddListener([this] { SubmitName(); });
  if (auto* button = alreadyRegisteredButton.get())
    button->onClick.AddListener([this] {
      if (auto* handler = Interface.get()) handler->DoOnAlreadyRegisteredButtonClicked();
    });
  if (auto* button = dataProtectionButton.get()) button->onClick.AddListener([] { OpenDataProtectionUrl(); });
  if (auto* button = termsOfUseButton.get()) button->onClick.AddListener([] { OpenTermsOfUse(); });
  // Nothing has been checked yet, so the panel starts with submitting locked.
  SetSubmitButtonInteractable(false);
}

void UsernameRegistrationUI::OnActivate() {
  // A table without the addresses keeps the defaults rather than open the not-found text.
  dataProtectionUrl = Manager::GetLocalizedValueOr(DataProtectionUrlKey, dataProtectionUrl);
  termsOfUseUrl = Manager::GetLocalizedValueOr(TermsOfUseUrlKey, termsOfUseUrl);
  // Undoes the locks of a submission that was still open when the panel was last deactivated; the
  // button stays locked until a name has been dealt with again.
  SetNameInputfieldInteractable(true);
  SetSubmitButtonInteractable(false);
  if (auto* button = alreadyRegisteredButton.get()) button->interactable = true;
}

void UsernameRegistrationUI::Open() {
  if (auto* panel = myPanel.get()) panel->SetActive(true);
}

void UsernameRegistrationUI::Close() {
  if (auto* panel = myPanel.get()) panel->SetActive(false);
}

bool UsernameRegistrationUI::IsOpen() const { return myPanel && myPanel->activeInHierarchy(); }

void UsernameRegistrationUI::SetInfoText(const std::string& text) {
  if (auto* info = nameInfoText.get()) info->text = text;
}

void UsernameRegistrationUI::SetSubmitButtonInteractable(bool interactable) {
  if (auto* button = submitNameButton.get()) button->interactable = interactable;
}

void UsernameRegistrationUI::SetNameInputfieldInteractable(bool interactable) {
  if (auto* field = nameInputField.get()) field->interactable = interactable;
}

void UsernameRegistrationUI::OpenTermsOfUse() {
  if (!engine::Platform::OpenUrl(termsOfUseUrl)) engine::Log::Warning("Could not open the terms of use in a browser");
}

void UsernameRegistrationUI::OpenDataProtectionUrl() {
  if (!engine::Platform::OpenUrl(dataProtectionUrl))
    engine::Log::Warning("Could not open the data protection page in a browser");
}

// Serves both the name check and the upload, so ERROR_400 shows the "not available" text in either
// case. The return after the switch covers values outside the enum.
std::string UsernameRegistrationUI::GetErrorText(TavrelApiError error) const {
  switch (error) {
    case TavrelApiError::ERROR_400:
      return usernameIsNotAvailableText;
    case TavrelApiError::UNKNOWNERROR:
      return serverIsNotAvailableText;
    case TavrelApiError::ERROR_401:
    case TavrelApiError::NETWORKERROR:
      return checkInternetConnectionString;
  }
  return serverIsNotAvailableText;
}

std::string UsernameRegistrationUI::CurrentName() const {
  return nameInputField ? nameInputField->text() : std::string();
}

// Runs for every change of the field, and each call starts a new check that cancels the previous
// one, so the last text typed is the one that gets answered.
void UsernameRegistrationUI::DoOnNameEdited(const std::string& text) {
  if (auto* handler = Interface.get()) handler->DoOnNameInputfieldValueChanged(text);
  // Comes after the handler call, so a handler that enables the button while being told of the
  // edit is overruled: the new text is still unchecked.
  SetSubmitButtonInteractable(false);
  UsernameRegistration* registration = usernameRegistration.get();
  if (!registration) {
    engine::Log::Error("UsernameRegistrationUI has no UsernameRegistration; the name was not checked");
    return;
  }
  // The answer arrives later, so the callbacks hold a reference they can test instead of a bare
  // this.
  engine::Ref<UsernameRegistrationUI> self(this);
  registration->CheckNameOnTavrelServer(
      text,
      [self, text] {
        if (auto* panel = self.get()) panel->DoOnNameAvailable(text);
      },
      [self](TavrelApiError error) {
        if (auto* panel = self.get()) panel->DoOnNameCheckFailed(error);
      });
}

// Receives the text captured when the check began, not the field's present content. It sets only
// the colour; the button is not enabled here, and the wording is left alone.
void UsernameRegistrationUI::DoOnNameAvailable(const std::string& checkedName) {
  if (auto* info = nameInfoText.get()) info->color = successfullNameCheckTextColor;
  if (auto* handler = Interface.get()) handler->DoOnNameCheckSuccess(checkedName);
}

// The handler comes last, so a text or button state it sets replaces the panel's own.
void UsernameRegistrationUI::DoOnNameCheckFailed(TavrelApiError error) {
  ShowError(error);
  SetSubmitButtonInteractable(false);
  if (auto* handler = Interface.get()) handler->DoOnNameCheckFail(error);
}

// Locks both controls before anything else, so the name cannot be edited or sent twice while the
// upload runs. DoOnUploadSucceeded and DoOnUploadFailed are what unlock them.
void UsernameRegistrationUI::SubmitName() {
  SetSubmitButtonInteractable(false);
  SetNameInputfieldInteractable(false);
  // Read once, before the handler runs, so the handler and the server get the same name even if
  // the handler changes the field.
  const std::string name = CurrentName();
  if (auto* handler = Interface.get()) handler->DoOnSubmitNameButtonClicked(name);
  UsernameRegistration* registration = usernameRegistration.get();
  if (!registration) {
    engine::Log::Error("UsernameRegistrationUI has no UsernameRegistration; the name was not sent");
    // Goes through the failure path because the controls are already locked; returning directly
    // would leave them so.
    DoOnUploadFailed(TavrelApiError::UNKNOWNERROR);
    return;
  }
  engine::Ref<UsernameRegistrationUI> self(this);
  registration->SaveUserNameOnTavrelServer(
      SavegameHandler::GetUserId(), name,
      [self](const std::vector<std::uint8_t>& response) {
        if (auto* panel = self.get()) panel->DoOnUploadSucceeded(response);
      },
      [self](TavrelApiError error) {
        if (auto* panel = self.get()) panel->DoOnUploadFailed(error);
      });
}

// Frees the field only. The button stays locked unless the handler, called afterwards, enables it.
void UsernameRegistrationUI::DoOnUploadSucceeded(const std::vector<std::uint8_t>& response) {
  SetNameInputfieldInteractable(true);
  if (auto* handler = Interface.get()) handler->DoOnUsernameUploadSuccess(response);
}

// The handler comes first here, unlike in DoOnNameCheckFailed, so the panel's error text and the
// unlocked controls are what remain. The button is enabled without a new check, so the same name
// can be sent again, for instance after a network failure.
void UsernameRegistrationUI::DoOnUploadFailed(TavrelApiError error) {
  if (auto* handler = Interface.get()) handler->DoOnUsernameUploadFail(error);
  ShowError(error);
  SetNameInputfieldInteractable(true);
  SetSubmitButtonInteractable(true);
}

// Sets the colour along with the text, since an earlier successful check may have left the success
// colour.
void UsernameRegistrationUI::ShowError(TavrelApiError error) {
  if (auto* info = nameInfoText.get()) {
    info->color = failNameCheckTextColor;
    info->text = GetErrorText(error);
  }
}

}  // namespace TavrelGames::API::UsernameRegistration
