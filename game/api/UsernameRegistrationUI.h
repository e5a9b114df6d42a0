#pragma once
// The panel for choosing a user name: checks the name with the server as it is
// typed (only the answer for the latest text arrives), colours and words the
// result, submits the name for the savegame's user id and reports every step to
// its action handler, which decides what the screen does next. The submit button
// is left unusable after a successful check: making it usable is the handler's call.
// Two optional buttons open the legal pages in the system browser.

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiText.h"
#include "game/api/IUsernameRegistrationActions.h"
#include "game/api/TavrelApiError.h"
#include "game/api/UsernameRegistration.h"

namespace engine {
class TypeBuilder;
}

namespace TavrelGames::API::UsernameRegistration {

class UsernameRegistrationUI : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.API.UsernameRegistration.UsernameRegistrationUI";
  static void Reflect(engine::TypeBuilder& t);

  static constexpr const char* DataProtectionUrlKey = "dataProtectionUrl";
  static constexpr const char* TermsOfUseUrlKey = "termsOfUseUrl";
  static constexpr const char* checkInternetConnectionKey = "checkConnection";
  static constexpr const char* usernameIsNotAvailableKey = "usernameNotAvailable";
  static constexpr const char* serverIsNotAvailableKey = "serverNotAvailable";

  engine::Ref<engine::GameObject> myPanel;             // shown by Open, hidden by Close
  engine::Ref<engine::UiInputField> nameInputField;
  engine::Ref<engine::UiText> nameInfoText;            // result of the check or upload
  engine::Ref<engine::UiButton> submitNameButton;
  engine::Ref<engine::UiButton> alreadyRegisteredButton;  // optional
  engine::Color successfullNameCheckTextColor{64 / 255.0f, 219 / 255.0f, 69 / 255.0f, 1};
  engine::Color failNameCheckTextColor{219 / 255.0f, 39 / 255.0f, 39 / 255.0f, 1};
  engine::Ref<IUsernameRegistrationActions> Interface;  // calls are skipped while unset
  engine::Ref<UsernameRegistration> usernameRegistration;  // found on this object when unset
  engine::Ref<engine::UiButton> dataProtectionButton;  // optional
  engine::Ref<engine::UiButton> termsOfUseButton;      // optional
  // Error texts, read from the language table when the panel is created.
  std::string checkInternetConnectionString;
  std::string usernameIsNotAvailableText;
  std::string serverIsNotAvailableText;

  // The legal pages; replaced by the language table's addresses each time a panel is activated.
  static std::string dataProtectionUrl;
  static std::string termsOfUseUrl;

  void Open();
  void Close();
  bool IsOpen() const;
  void SetInfoText(const std::string& text);
  void SetSubmitButtonInteractable(bool interactable);
  std::string CurrentName() const;
  void SetNameInputfieldInteractable(bool interactable);
  static void OpenTermsOfUse();
  static void OpenDataProtectionUrl();
  // The text shown for an error of the check or the upload.
  std::string GetErrorText(TavrelApiError error) const;

  // The submit button's action.
  void SubmitName();

 protected:
  void OnCreate() override;
  void OnActivate() override;

 private:
  void DoOnNameEdited(const std::string& text);
  void DoOnNameAvailable(const std::string& checkedName);
  void DoOnNameCheckFailed(TavrelApiError error);
  void DoOnUploadSucceeded(const std::vector<std::uint8_t>& response);
  void DoOnUploadFailed(TavrelApiError error);
  void ShowError(TavrelApiError error);
};

}  // namespace TavrelGames::API::UsernameRegistration
