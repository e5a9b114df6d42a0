#pragma once
// The main menu's settings panel: the music and effects switches (each press moves
// the mixer at once to one of four snapshots; nothing is stored, a new panel starts
// with both on and applies no snapshot), the tutorial, the credits, a promotion
// code redeemed for coins, the player id and the user-name change through the
// registration panel. The first change away from a default name (one containing
// "Aerowisp") is free, every later one costs costToChangeName coins.
// Without a registered id the code and name controls stay unusable.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiText.h"
#include "game/api/IUsernameRegistrationActions.h"
#include "game/api/RawDataUploader.h"
#include "game/api/TavrelApiError.h"
#include "game/api/UsernameRegistrationUI.h"
#include "game/overlays/BaseMenu.h"

namespace TavrelGames::Aerowisp::UI {

class SettingsMenu : public TavrelGames::UI::BaseMenu,
                     public API::UsernameRegistration::IUsernameRegistrationActions {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.UI.SettingsMenu";
  static void Reflect(engine::TypeBuilder& t);

  static constexpr int costToChangeName = 1000;
  static constexpr const char* defaultNameMark = "Aerowisp";
  static constexpr const char* tutorialScene = "Tutorial";
  static constexpr const char* promoCodeApiPath = "enterpromocode";
  static constexpr const char* playerIdKey = "playerId";
  static constexpr const char* playerNotConnectedKey = "playerIdNotConnected";
  static constexpr const char* usernameIsAvailableKey = "usernameIsAvailable";
  static constexpr const char* usernameSuccessfullyChangedKey = "usernameSuccessfullyChanged";
  static constexpr const char* enterpromoCodeFailInvalidTextKey = "enterpromoCodeFailInvalidText";
  static constexpr const char* enterpromoCodeFailAlreadyUsedTextKey = "enterpromoCodeFailAlreadyUsedText";
  static constexpr const char* enterpromoCodeSuccessTextKey = "enterpromoCodeSuccessText";
  static constexpr const char* serverIsNotAvailableKey = "serverNotAvailable";
  static constexpr const char* checkInternetConnectionKey = "checkConnection";

  engine::Ref<engine::UiButton> closeButton;
  engine::Ref<engine::UiButton> toggleMusic;
  engine::Ref<engine::UiImage> toggleMusicButtonImage;
  engine::AssetRef<engine::Sprite> musicOnSprite, musicOffSprite;
  bool musicIsOn = true;
  engine::Ref<engine::UiButton> toggleSFX;
  engine::Ref<engine::UiImage> toggleSfxButtonImage;
  engine::AssetRef<engine::Sprite> sfxOnSprite, sfxOffSprite;
  bool sfxIsOn = true;
  engine::AudioMixerSnapshot allOn, allOff, musicOffSfxOn, musicOnSfxOff;
  engine::Ref<engine::UiButton> showTutorialButton;
  engine::Ref<engine::UiButton> showCreditsButton;
  engine::Ref<engine::UiButton> sendCodeButton;
  engine::Ref<engine::UiInputField> codeInputfield;
  engine::Ref<engine::UiText> codeSentInfoText;
  engine::Ref<engine::UiInputField> nameInputField;  // the field the registration panel checks
  engine::Ref<engine::UiText> playerIdText;
  engine::Ref<engine::UiText> changeNameButtonCostText;
  // This object's, else the nearest parent's, when unset.
  engine::Ref<API::UsernameRegistration::UsernameRegistrationUI> usernameRegistrationUI;
  std::string tmpName;  // the name being submitted
  engine::Ref<API::RawDataUploader> dataUploader;  // this object's when unset
  // Looked up when the panel is created.
  std::string playerIdTextString, playerNotConnectedString, usernameIsAvailableText, usernameSucessfullyChangedText,
      enterpromoCodeFailInvalidText, enterpromoCodeFailAlreadyUsedText, enterpromoCodeSuccessText;

  void ToggleMusic();
  void ToggleSfx();
  void ShowTutorial();
  void SendCode();
  // The credits panel opens and closes by the layout's own wiring.
  void ShowCredits() {}
  void CloseCredits() {}

  // The snapshot for a pair of switch states.
  const engine::AudioMixerSnapshot& SnapshotFor(bool musicOn, bool sfxOn) const;
  // "0" for a default name, else the price of a change.
  static std::string NameChangeCostText(const std::string& currentName);
  static bool IsDefaultName(const std::string& name);

  void DoOnNameInputfieldValueChanged(const std::string& changedValue) override;
  void DoOnNameCheckSuccess(const std::string& checkedName) override;
  void DoOnNameCheckFail(API::TavrelApiError error) override;
  void DoOnSubmitNameButtonClicked(const std::string& nameToSubmit) override;
  void DoOnAlreadyRegisteredButtonClicked() override {}
  void DoOnUsernameUploadSuccess(const std::vector<std::uint8_t>& response) override;
  void DoOnUsernameUploadFail(API::TavrelApiError error) override;
  engine::LifeToken* lifeToken() const override { return Component::lifeToken(); }

 protected:
  void Initialize() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void CheckSound();
  void ShowSwitchPictures();
  void DoOnSuccessFullPromoCode(const std::vector<std::uint8_t>& response);
  void DoOnFailPromoCode(API::TavrelApiError error);
  void SetCodeSentInfo(const std::string& text);
  void SetInfoText(const std::string& text);
  void SetSubmitButtonInteractable(bool interactable);
};

}  // namespace TavrelGames::Aerowisp::UI
