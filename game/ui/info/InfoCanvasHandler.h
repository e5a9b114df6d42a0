#pragma once
// One modal information panel for the whole run (header, message, confirm and deny
// buttons, a busy indicator) and the catalogue of ready-made panels for account,
// sign-in, connection and data-deletion dialogs. Scenes place the template
// "UI/Prefabs/InfoPanelUi", which carries the handler with its widgets wired; a
// handler created on demand without widgets shows nothing.
//
// The catalogue's texts come from the language table (keys "info..."); a key the
// table lacks falls back to the English text. "{supportAddress}" in a text is
// replaced by SupportAddress().

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/DisplayLayer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/core/Singleton.h"

namespace TavrelGames::UI {

class InfoCanvasHandler : public Utilities::Singleton<InfoCanvasHandler> {
 public:
  static constexpr const char* TypeName = "TavrelGames.UI.InfoCanvasHandler";
  static void Reflect(engine::TypeBuilder& t);

  // May be empty. Combine joins several into one that runs them in order.
  using ButtonAction = std::function<void()>;
  static ButtonAction Combine(ButtonAction first, ButtonAction second);

  // The address players report faults to: the build setting AW_SUPPORT_ADDRESS.
  static std::string SupportAddress();

  engine::Ref<engine::DisplayLayer> myCanvas;  // taken from this object when unset
  engine::Ref<engine::UiButton> confirmationButton;
  engine::Ref<engine::UiButton> denyButton;
  engine::Ref<engine::UiText> infoHeaderText;
  engine::Ref<engine::UiText> infoMainText;
  engine::Ref<engine::GameObject> loadingAnimation;
  ButtonAction buttonAction;
  ButtonAction denyButtonAction;

  static void HideInfoPanel();
  // The next confirm press runs `action`, also on a panel already shown.
  static void SetConfirmButtonAction(ButtonAction action);
  static void SetConfirmButtonInteractable(bool interactable);
  static bool IsInfoPanelShown();

  static void ShowInfoPanelForCredentialsLinkFailed(ButtonAction confirmButtonAction);
  static void ShowInfoPanelForSignInCanceled(ButtonAction confirmButtonAction);
  static void ShowInfoPanelForSignInFailed(ButtonAction confirmButtonAction);
  static void ShowInfoPanelForNotLoggedInWhileLinkingCredentials(ButtonAction confirmButtonAction);
  static void ShowInfoPanelForUnknownError(ButtonAction confirmButtonAction);
  static void ShowInfoPanelForNetworkError(ButtonAction confirmButtonAction);
  static void ShowInfoPanelForConnectingProblems(const std::string& header, const std::string& text,
                                                 ButtonAction confirmButtonAction);
  static void ShowInfoPanelForOverridingUserSuccess();
  static void ShowInfoPanelForReLogIn(ButtonAction confirmButtonAction);
  // The confirm press runs the given action, then shows the busy indicator.
  static void ShowInfoPanelForOtherUserOnDeviceActive(ButtonAction confirmButtonAction,
                                                      ButtonAction denyButtonAction);
  static void ShownInfoPanelForNoUserFoundInDatabase(ButtonAction confirmButtonAction);
  static void ShowInfoPanelForFailureUserNameUplaod(const std::string& header, const std::string& text);
  static void ShowInfoPanelForConnectingProgress();
  static void ShowInfoPanelForDownloadingSavegame();
  static void ShowInfoPanelForContactingTAVRELUserResponseParseError(ButtonAction confirmButtonAction);
  static void ShowInfoPanelForCheckingAuthError(ButtonAction confirmButtonAction);
  static void ShowInfoPanelForDeleteAccountSuccess(ButtonAction confirmButtonAction);
  static void ShowInfoPanelForDeleteUserAccountFailedNotLoggedIn(ButtonAction confirmBuuttonAction);
  static void ShowInfoPanelForDeleteUSerAccountFail();
  static void ShowInfoPanelForDeletingAccount(ButtonAction doOnConfirmButtonClicked);
  // Stays shown after either button is pressed.
  static void ShowInfoPanelForDeletingData(ButtonAction confirmButtonAction);
  static void ShowInfoPanelForDeletingDataSuccess(ButtonAction confirmButtonAction);

 protected:
  void OnCreate() override;

 private:
  static void ShowInfoPanel(const std::string& infoHeader, const std::string& infoText,
                            ButtonAction confirmButtonAction, ButtonAction denyButtonAction,
                            bool confirmbuttonInteractable, bool denyButtoninteractable, bool denyButtonActive,
                            bool showLoadingAnimation, bool hideInfoPanelOnButtonClick);
  void SetShown(bool shown);
  // A button's listener: runs the action stored in `stored` when pressed, then hides
  // the panel (hide) or shows it.
  std::function<void()> PressListener(ButtonAction InfoCanvasHandler::*stored, bool hide);
};

}  // namespace TavrelGames::UI
