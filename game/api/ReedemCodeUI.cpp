/*
 * Runs one code submission at a time: the typed text goes to the handler, then to the uploader,
 * and the answer comes back through DoOnSuccess or DoOnFailure. The flag currentlyCheckingCode
 * ties these steps together: SendCode sets it, and both outcomes and deactivation clear it. Error
 * texts come from the language table, with the built-in English ones as fallback.
 */
#include "game/api/ReedemCodeUI.h"

#include "engine/core/Log.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"
#include "game/api/Code.h"
#include "game/localization/Manager.h"

namespace TavrelGames::API::RedeemCode {

void ReedemCodeUI::Reflect(engine::TypeBuilder& t) {
  t.Field("myPanel", &ReedemCodeUI::myPanel)
      .Field("inputField", &ReedemCodeUI::inputField)
      .Field("reedemCodeButton", &ReedemCodeUI::reedemCodeButton)
      .Field("closePanelButton", &ReedemCodeUI::closePanelButton)
      .Field("infoText", &ReedemCodeUI::infoText)
      .Field("dataUploader", &ReedemCodeUI::dataUploader)
      .Operation("Open", &ReedemCodeUI::Open)
      .Operation("Close", &ReedemCodeUI::Close)
      .Operation("SendCode", &ReedemCodeUI::SendCode);
}

void ReedemCodeUI::OnCreate() {
  // An uploader assigned in the scene wins; the lookup on this object only fills an unset
  // reference.
  if (!dataUploader) dataUploader = GetComponent<RawDataUploader>();
  if (auto* button = reedemCodeButton.get()) button->onClick.AddListener([this] { SendCode(); });
  if (auto* button = closePanelButton.get()) button->onClick.AddListener([this] { Close(); });
}

void ReedemCodeUI::OnDeactivate() {
  // An uploader on this object drops its request with it, and no answer would
  // ever clear the flag.
  currentlyCheckingCode = false;
}

void ReedemCodeUI::Open() {
  if (auto* panel = myPanel.get()) panel->SetActive(true);
}

void ReedemCodeUI::Close() {
  if (auto* panel = myPanel.get()) panel->SetActive(false);
}

bool ReedemCodeUI::IsOpen() const { return myPanel && myPanel->activeInHierarchy(); }

void ReedemCodeUI::SendCode() {
  if (currentlyCheckingCode) return;
  // Set before the handler is called, so a handler that calls SendCode again from DoOnSubmitCode
  // is turned away by the check above.
  currentlyCheckingCode = true;
  const std::string code = inputField ? inputField->text() : std::string();
  if (auto* handler = Interface.get()) handler->DoOnSubmitCode(code);
  RawDataUploader* uploader = dataUploader.get();
  if (!uploader) {
    engine::Log::Error("ReedemCodeUI has no RawDataUploader; the code was not sent");
    // Takes the normal failure path, which also clears the flag; a plain return here would block
    // later presses until the panel is deactivated.
    DoOnFailure(TavrelApiError::UNKNOWNERROR);
    return;
  }
  // The callbacks hold this reference rather than a bare this, and test it before use because the
  // answer arrives later.
  engine::Ref<ReedemCodeUI> self(this);
  uploader->UploadData(
      Code{code},
      [self](const std::vector<std::uint8_t>& response) {
        if (ReedemCodeUI* panel = self.get()) panel->DoOnSuccess(response);
      },
      [self](TavrelApiError error) {
        if (ReedemCodeUI* panel = self.get()) panel->DoOnFailure(error);
      });
}

void ReedemCodeUI::DoOnSuccess(const std::vector<std::uint8_t>& response) {
  // Cleared before the handler runs, so that the handler may say why an accepted
  // code still restored nothing.
  SetInfoText("");
  currentlyCheckingCode = false;
  if (auto* handler = Interface.get()) handler->DoOnVaildCodeEntered(response);
}

void ReedemCodeUI::SetInfoText(const std::string& text) {
  if (auto* info = infoText.get()) info->text = text;
}

// The flag is still set while the handler runs, so SendCode called from DoOnCheckFail is ignored.
// The panel's own text is written last and replaces one set during that call.
void ReedemCodeUI::DoOnFailure(TavrelApiError error) {
  if (auto* handler = Interface.get()) handler->DoOnCheckFail(error);
  currentlyCheckingCode = false;
  SetInfoText(GetLocalizedErrorText(error));
}

std::string ReedemCodeUI::GetErrorText(TavrelApiError error) {
  switch (error) {
    case TavrelApiError::UNKNOWNERROR:
      return "Servers are currently not available, please try again later";
    case TavrelApiError::ERROR_400:
      return "Code is not valid";
    case TavrelApiError::ERROR_401:
      return "Unknown error";
    case TavrelApiError::NETWORKERROR:
      return "Please check your internet connection and try again";
  }
  return "Unknown error";
}

std::string ReedemCodeUI::GetLocalizedErrorText(TavrelApiError error) {
  // The default key serves ERROR_401 and values outside the enum. For example, NETWORKERROR picks
  // "redeemCodeNetworkError", and a table without that key yields the English connection text from
  // GetErrorText.
  const char* key = "redeemCodeUnknownError";
  if (error == TavrelApiError::UNKNOWNERROR) key = "redeemCodeServerError";
  if (error == TavrelApiError::ERROR_400) key = "redeemCodeInvalid";
  if (error == TavrelApiError::NETWORKERROR) key = "redeemCodeNetworkError";
  return Localization::Manager::GetLocalizedValueOr(key, GetErrorText(error));
}

}  // namespace TavrelGames::API::RedeemCode
