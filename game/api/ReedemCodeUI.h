#pragma once
// The transfer-code panel: sends the typed code through its uploader and reports
// each step to its action handler. One request at a time: presses while one is in
// flight are ignored. Errors show as fixed English texts.

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiText.h"
#include "game/api/IReedemCodeActions.h"
#include "game/api/RawDataUploader.h"
#include "game/api/TavrelApiError.h"

namespace engine {
class TypeBuilder;
}

namespace TavrelGames::API::RedeemCode {

class ReedemCodeUI : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.API.RedeemCode.ReedemCodeUI";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::GameObject> myPanel;       // shown by Open, hidden by Close
  engine::Ref<engine::UiInputField> inputField;  // where the code is typed
  engine::Ref<engine::UiButton> reedemCodeButton;  // optional: sends the code
  engine::Ref<engine::UiButton> closePanelButton;  // optional: closes the panel
  engine::Ref<engine::UiText> infoText;          // error text, or empty
  engine::Ref<IReedemCodeActions> Interface;     // calls are skipped while unset
  engine::Ref<RawDataUploader> dataUploader;     // found on this object when unset
  bool currentlyCheckingCode = false;

  void Open();
  void Close();
  bool IsOpen() const;
  // The redeem button's action.
  void SendCode();
  // For the handler: a reason of its own, after the panel's success or failure text.
  void SetInfoText(const std::string& text);
  // The built-in English text for an error; the panel shows the language table's.
  static std::string GetErrorText(TavrelApiError error);
  // The language table's text for an error, or the built-in one where the table lacks it.
  static std::string GetLocalizedErrorText(TavrelApiError error);

 protected:
  void OnCreate() override;
  void OnDeactivate() override;

 private:
  void DoOnSuccess(const std::vector<std::uint8_t>& response);
  void DoOnFailure(TavrelApiError error);
};

}  // namespace TavrelGames::API::RedeemCode
