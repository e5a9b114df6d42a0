/*
 * Fills and shows the one shared panel. A catalogue function picks its texts, mostly through
 * Localized, and hands them to ShowInfoPanel with its actions and five flags. ShowInfoPanel stores
 * the actions in the handler, rewires both buttons through PressListener and turns the canvas on
 * last. There is no queue: a new showing replaces the texts, actions and button states of the one
 * before. The static functions reach the handler through Instance() and do nothing when there is
 * none.
 */
#include "game/ui/info/InfoCanvasHandler.h"

#include "engine/scene/FieldCodec.h"
#include "game/localization/Manager.h"

#ifndef AW_SUPPORT_ADDRESS
// Applies only when the build has not defined the macro itself.
#define AW_SUPPORT_ADDRESS "support@aerowisp.invalid"
#endif

namespace TavrelGames::UI {
namespace {

// A catalogue text: its language-table key and the English text used without a table.
struct PanelText {
  // Both pointers refer to string literals, which live for the whole run, so the entries below can
  // be constexpr and own nothing.
  const char* key;
  const char* english;
};

// The address is filled in after the lookup, so a translated text may carry the token as well as
// the English one, at any place and more than once.
std::string Localized(const PanelText& text) {
  using Localization::Manager;
  std::string value = Manager::GetLocalizedValueOr(text.key, text.english);
  const std::string token = "{supportAddress}";
  const std::string address = InfoCanvasHandler::SupportAddress();
  // The search goes on behind the inserted address, not at its start, so an address that itself
  // held the token could not keep the loop running forever.
  for (size_t at = value.find(token); at != std::string::npos; at = value.find(token, at + address.size()))
    value.replace(at, token.size(), address);
  return value;
}

// Header shared by three panels: credentials link failed, sign-in failed and not logged in while
// linking. A change to it shows in all three.
constexpr PanelText kLoginFailed{"infoLoginFailedHeader", "Login failed"};
constexpr PanelText kCredentialsLinkFailed{"infoCredentialsLinkFailedText",
                                           "This account seems to be already linked with an account"};
constexpr PanelText kSignInCanceledHeader{"infoSignInCanceledHeader", "Login canceled"};
constexpr PanelText kSignInCanceled{
    "infoSignInCanceledText",
    "Log in canceled. You may login later to use crossplatform savegame and savegame cloud storage"};
constexpr PanelText kSignInFailed{
    "infoSignInFailedText", "Log in failed. You may login later to use crossplatform savegame and savegame cloud storage"};
constexpr PanelText kNotLoggedInWhileLinking{
    "infoNotLoggedInWhileLinkingText",
    "Your account seems to be created but you are currently not logged in. Please use the other login method and then "
    "try to sign in again ! "};
constexpr PanelText kUnknownErrorHeader{"infoUnknownErrorHeader", "Unknown Error"};
// The token stays in the constant and is replaced each time Localized builds the text for a
// showing.
constexpr PanelText kUnknownError{"infoUnknownErrorText",
                                  "An unknown error ocurred. Please report bug to {supportAddress} and try again."};
constexpr PanelText kNetworkErrorHeader{"infoNetworkErrorHeader", "Networkerror"};
constexpr PanelText kNetworkError{"infoNetworkErrorText",
                                  "You are not connected to the internet. Please check your connection and retry."};
// Header for both the restored savegame and the deleted files.
constexpr PanelText kSuccess{"infoSuccessHeader", "Success"};
constexpr PanelText kOverridingUserSuccess{"infoOverridingUserSuccessText", "Restored savegame!"};
constexpr PanelText kReLogInHeader{"infoReLogInHeader", "Oops!"};
constexpr PanelText kReLogIn{"infoReLogInText", "Another device was lastly used. Please relogin to play"};
constexpr PanelText kOtherUserOnDeviceHeader{"infoOtherUserOnDeviceHeader", "Caution!"};
constexpr PanelText kOtherUserOnDevice{"infoOtherUserOnDeviceText",
                                       "There is a savegame from another user on this Device. Proceed to overwrite "
                                       "savefiles? Other savegame will be lost!"};
constexpr PanelText kFailure{"infoFailureHeader", "Failure"};
constexpr PanelText kNoUserFound{"infoNoUserFoundText", "User not found. PLease register and login!"};
constexpr PanelText kConnectingHeader{"infoConnectingHeader", "Connecting"};
constexpr PanelText kConnecting{"infoConnectingText", "Connecting to playserver..."};
constexpr PanelText kDownloadingSavegameHeader{"infoDownloadingSavegameHeader", "Downloading Savegame"};
constexpr PanelText kDownloadingSavegame{"infoDownloadingSavegameText", "LoadingData"};
constexpr PanelText kUserResponseParseErrorHeader{"infoUserResponseParseErrorHeader", "ERROR!!!"};
constexpr PanelText kUserResponseParseError{"infoUserResponseParseErrorText",
                                            "Error on retrieving userinfo. Please report Bug to {supportAddress}"};
constexpr PanelText kCheckingAuthErrorHeader{"infoCheckingAuthErrorHeader", "Oops"};
constexpr PanelText kCheckingAuthError{"infoCheckingAuthErrorText",
                                       "An error ocurred while authenticating at our server. Retrying to check."};
// Used as a header with no message below it.
constexpr PanelText kDeleteAccountSuccess{"infoDeleteAccountSuccessHeader", "Account successfully deleted"};
constexpr PanelText kNotLoggedInHeader{"infoNotLoggedInHeader", "Not logged in"};
constexpr PanelText kDeleteAccountNotLoggedIn{"infoDeleteAccountNotLoggedInText", "Please login to delete User"};
constexpr PanelText kErrorHeader{"infoErrorHeader", "Error"};
constexpr PanelText kDeleteAccountFail{"infoDeleteAccountFailText",
                                       "Error on deleting User. Please login first before deleting your account"};
constexpr PanelText kConfirmHeader{"infoConfirmHeader", "Confirm"};
constexpr PanelText kDeletingAccount{"infoDeletingAccountText",
                                     "Are you sure you want to delete your account? This will delete all data on your "
                                     "phone and on the server."};
constexpr PanelText kAttentionHeader{"infoAttentionHeader", "Attention"};
constexpr PanelText kDeletingData{
    "infoDeletingDataText",
    "This will delete all files. Your username will be lost and cannot be restored. Proceed?"};
constexpr PanelText kDeletingDataSuccess{"infoDeletingDataSuccessText", "Deleting files was successfull!"};

}  // namespace

void InfoCanvasHandler::Reflect(engine::TypeBuilder& t) {
  // These names tie the widgets in the scene data to the fields. The two actions are not listed,
  // as they are set by code at run time.
  t.Field("myCanvas", &InfoCanvasHandler::myCanvas)
      .Field("confirmationButton", &InfoCanvasHandler::confirmationButton)
      .Field("denyButton", &InfoCanvasHandler::denyButton)
      .Field("infoHeaderText", &InfoCanvasHandler::infoHeaderText)
      .Field("infoMainText", &InfoCanvasHandler::infoMainText)
      .Field("loadingAnimation", &InfoCanvasHandler::loadingAnimation);
}

// An empty side is dropped instead of wrapped, so the joined function can call both parts
// unchecked. Two empty actions give an empty one, which PressListener still recognises as nothing
// to run.
InfoCanvasHandler::ButtonAction InfoCanvasHandler::Combine(ButtonAction first, ButtonAction second) {
  if (!first) return second;
  if (!second) return first;
  return [first = std::move(first), second = std::move(second)] {
    first();
    second();
  };
}

std::string InfoCanvasHandler::SupportAddress() { return AW_SUPPORT_ADDRESS; }

void InfoCanvasHandler::OnCreate() {
  // The panel has to outlive the scene that placed it, because dialogs can be asked for from any
  // later scene.
  gameObject().KeepAcrossSceneLoads();
  // A canvas wired in the scene data wins; only an unset one is looked up on this object.
  if (!myCanvas) myCanvas = engine::Ref<engine::DisplayLayer>(GetComponent<engine::DisplayLayer>());
}

// Switches the canvas only. The handler's object is left alone, so Instance() users can go on
// filling a hidden panel.
void InfoCanvasHandler::SetShown(bool shown) {
  if (engine::DisplayLayer* canvas = myCanvas.get()) canvas->SetEnabled(shown);
}

// Takes a pointer to the member that holds the action, not the action, so that one function serves
// both buttons and the slot is read at the press.
std::function<void()> InfoCanvasHandler::PressListener(ButtonAction InfoCanvasHandler::*stored, bool hide) {
  return [self = engine::Ref<InfoCanvasHandler>(this), stored, hide] {
    // The listener holds a Ref and no bare pointer, as the handler may be gone by the time of the
    // press.
    if (!self) return;
    // An empty action is skipped; the press then only applies the hide rule.
    if (ButtonAction action = (*self).*stored) action();
    // Checked a second time because the action may have destroyed the handler. With hide false
    // this call turns the canvas on, so a HideInfoPanel made inside the action is undone here;
    // with hide true it also closes a panel the action has just opened.
    if (self) self->SetShown(!hide);
  };
}

void InfoCanvasHandler::HideInfoPanel() {
  if (InfoCanvasHandler* h = Instance()) h->SetShown(false);
}

// Asks the canvas itself and keeps no flag of its own, so the answer cannot drift from what
// SetShown did. Without a handler or a canvas it is false.
bool InfoCanvasHandler::IsInfoPanelShown() {
  InfoCanvasHandler* h = Instance();
  engine::DisplayLayer* canvas = h ? h->myCanvas.get() : nullptr;
  return canvas && canvas->isActiveAndEnabled();
}

void InfoCanvasHandler::SetConfirmButtonAction(ButtonAction action) {
  // Only the confirm slot changes. The texts, the deny action and the hide rule of the current
  // showing stay as they are.
  if (InfoCanvasHandler* h = Instance()) h->buttonAction = std::move(action);
}

// Lasts until the next showing, which sets the confirm button's state anew from its own flag.
void InfoCanvasHandler::SetConfirmButtonInteractable(bool interactable) {
  InfoCanvasHandler* h = Instance();
  if (engine::UiButton* button = h ? h->confirmationButton.get() : nullptr) button->interactable = interactable;
}

// The five flags at the end are, in order: confirm can be pressed, deny can be pressed, deny is
// visible, busy indicator is on, a press hides the panel. The catalogue's frequent "true, false,
// false, false, true" is thus a plain message with one confirm button that closes it.
void InfoCanvasHandler::ShowInfoPanel(const std::string& infoHeader, const std::string& infoText,
                                      ButtonAction confirmButtonAction, ButtonAction denyButtonAction,
                                      bool confirmbuttonInteractable, bool denyButtoninteractable,
                                      bool denyButtonActive, bool showLoadingAnimation,
                                      bool hideInfoPanelOnButtonClick) {
  InfoCanvasHandler* h = Instance();
  // Without a handler the actions are dropped and will not run, so callers must not count on a
  // callback.
  if (!h) return;
  // Both slots are overwritten even by empty actions; otherwise a press could run what an earlier
  // panel left behind.
  h->buttonAction = std::move(confirmButtonAction);
  h->denyButtonAction = std::move(denyButtonAction);
  if (engine::UiText* header = h->infoHeaderText.get()) header->text = infoHeader;
  if (engine::UiText* message = h->infoMainText.get()) message->text = infoText;

  // The listeners read the stored actions when pressed, so a later
  // SetConfirmButtonAction reaches a panel already shown; a copy runs, so an
  // action that shows another panel cannot destroy itself. The hide rule is this
  // showing's, also when the action has shown another panel meanwhile.
  if (engine::UiButton* confirm = h->confirmationButton.get()) {
    // The button is reused by every showing. Without this, a second showing would add a second
    // listener and one press would run the action twice.
    confirm->onClick.RemoveAllListeners();
    confirm->onClick.AddListener(h->PressListener(&InfoCanvasHandler::buttonAction, hideInfoPanelOnButtonClick));
    confirm->interactable = confirmbuttonInteractable;
    // Confirm is visible on every panel; a panel that must not be confirmed makes it unpressable
    // instead.
    confirm->gameObject().SetActive(true);
  }
  if (engine::UiButton* deny = h->denyButton.get()) {
    deny->onClick.RemoveAllListeners();
    deny->onClick.AddListener(h->PressListener(&InfoCanvasHandler::denyButtonAction, hideInfoPanelOnButtonClick));
    deny->interactable = denyButtoninteractable;
    deny->gameObject().SetActive(denyButtonActive);
  }
  // Set on every showing, so an indicator left on by a progress panel goes off with the next plain
  // message.
  if (engine::GameObject* busy = h->loadingAnimation.get()) busy->SetActive(showLoadingAnimation);
  // Comes last, so the canvas is turned on with the new texts and buttons already in place.
  h->SetShown(true);
}

void InfoCanvasHandler::ShowInfoPanelForCredentialsLinkFailed(ButtonAction confirmButtonAction) {
  ShowInfoPanel(Localized(kLoginFailed), Localized(kCredentialsLinkFailed), std::move(confirmButtonAction), {}, true,
                false, false, false, true);
}

void InfoCanvasHandler::ShowInfoPanelForSignInCanceled(ButtonAction confirmButtonAction) {
  ShowInfoPanel(Localized(kSignInCanceledHeader), Localized(kSignInCanceled), std::move(confirmButtonAction), {},
                true, false, false, false, true);
}

void InfoCanvasHandler::ShowInfoPanelForSignInFailed(ButtonAction confirmButtonAction) {
  ShowInfoPanel(Localized(kLoginFailed), Localized(kSignInFailed), std::move(confirmButtonAction), {}, true, false,
                false, false, true);
}

void InfoCanvasHandler::ShowInfoPanelForNotLoggedInWhileLinkingCredentials(ButtonAction confirmButtonAction) {
  ShowInfoPanel(Localized(kLoginFailed), Localized(kNotLoggedInWhileLinking), std::move(confirmButtonAction), {},
                true, false, false, false, true);
}

void InfoCanvasHandler::ShowInfoPanelForUnknownError(ButtonAction confirmButtonAction) {
  ShowInfoPanel(Localized(kUnknownErrorHeader), Localized(kUnknownError), std::move(confirmButtonAction), {}, true,
                false, false, false, true);
}

void InfoCanvasHandler::ShowInfoPanelForNetworkError(ButtonAction confirmButtonAction) {
  ShowInfoPanel(Localized(kNetworkErrorHeader), Localized(kNetworkError), std::move(confirmButtonAction), {}, true,
                false, false, false, true);
}

// The texts are the caller's and go in unchanged: no table lookup, and a "{supportAddress}" in
// them would be shown as it stands.
void InfoCanvasHandler::ShowInfoPanelForConnectingProblems(const std::string& header, const std::string& text,
                                                           ButtonAction confirmButtonAction) {
  ShowInfoPanel(header, text, std::move(confirmButtonAction), {}, true, false, false, false, true);
}

// No action is given, so the confirm press just closes the panel.
void InfoCanvasHandler::ShowInfoPanelForOverridingUserSuccess() {
  ShowInfoPanel(Localized(kSuccess), Localized(kOverridingUserSuccess), {}, {}, true, false, false, false, true);
}

void InfoCanvasHandler::ShowInfoPanelForReLogIn(ButtonAction confirmButtonAction) {
  ShowInfoPanel(Localized(kReLogInHeader), Localized(kReLogIn), std::move(confirmButtonAction), {}, true, false,
                false, false, true);
}

void InfoCanvasHandler::ShowInfoPanelForOtherUserOnDeviceActive(ButtonAction confirmButtonAction,
                                                                ButtonAction denyButtonAction) {
  // Looks the handler up at the press and captures nothing, so a handler that is gone by then is
  // simply skipped.
  ButtonAction showBusy = [] {
    InfoCanvasHandler* h = Instance();
    if (engine::GameObject* busy = h ? h->loadingAnimation.get() : nullptr) busy->SetActive(true);
  };
  // Order on confirm: the given action, then the indicator, then the listener's hide. Running
  // after the action, showBusy turns the indicator on even if that action showed a panel that had
  // switched it off.
  ShowInfoPanel(Localized(kOtherUserOnDeviceHeader), Localized(kOtherUserOnDevice),
                Combine(std::move(confirmButtonAction), std::move(showBusy)), std::move(denyButtonAction), true, true,
                true, false, true);
}

void InfoCanvasHandler::ShownInfoPanelForNoUserFoundInDatabase(ButtonAction confirmButtonAction) {
  ShowInfoPanel(Localized(kFailure), Localized(kNoUserFound), std::move(confirmButtonAction), {}, true, false, false,
                false, true);
}

// Like the connecting-problems panel it takes finished texts from the caller, but it runs nothing
// on confirm.
void InfoCanvasHandler::ShowInfoPanelForFailureUserNameUplaod(const std::string& header, const std::string& text) {
  ShowInfoPanel(header, text, {}, {}, true, false, false, false, true);
}

// Neither button can be pressed, so the player cannot leave this panel. The code that shows it
// must end it with HideInfoPanel or by showing another one.
void InfoCanvasHandler::ShowInfoPanelForConnectingProgress() {
  ShowInfoPanel(Localized(kConnectingHeader), Localized(kConnecting), {}, {}, false, false, false, true, true);
}

// Set up like the connecting panel, and it has to be ended by code in the same way.
void InfoCanvasHandler::ShowInfoPanelForDownloadingSavegame() {
  ShowInfoPanel(Localized(kDownloadingSavegameHeader), Localized(kDownloadingSavegame), {}, {}, false, false, false,
                true, true);
}

void InfoCanvasHandler::ShowInfoPanelForContactingTAVRELUserResponseParseError(ButtonAction confirmButtonAction) {
  ShowInfoPanel(Localized(kUserResponseParseErrorHeader), Localized(kUserResponseParseError),
                std::move(confirmButtonAction), {}, true, false, false, false, true);
}

// The action is stored although confirm starts out unpressable with the indicator on. It can run
// from a press once SetConfirmButtonInteractable(true) has been called.
void InfoCanvasHandler::ShowInfoPanelForCheckingAuthError(ButtonAction confirmButtonAction) {
  ShowInfoPanel(Localized(kCheckingAuthErrorHeader), Localized(kCheckingAuthError), std::move(confirmButtonAction), {},
                false, false, false, true, true);
}

void InfoCanvasHandler::ShowInfoPanelForDeleteAccountSuccess(ButtonAction confirmButtonAction) {
  // The empty message is needed to clear the text of the panel shown before.
  ShowInfoPanel(Localized(kDeleteAccountSuccess), "", std::move(confirmButtonAction), {}, true, false, false, false,
                true);
}

// Shows both buttons. Deny has no action, so it is the way to close the panel without running the
// given one.
void InfoCanvasHandler::ShowInfoPanelForDeleteUserAccountFailedNotLoggedIn(ButtonAction confirmBuuttonAction) {
  ShowInfoPanel(Localized(kNotLoggedInHeader), Localized(kDeleteAccountNotLoggedIn), std::move(confirmBuuttonAction),
                {}, true, true, true, false, true);
}

void InfoCanvasHandler::ShowInfoPanelForDeleteUSerAccountFail() {
  ShowInfoPanel(Localized(kErrorHeader), Localized(kDeleteAccountFail), {}, {}, true, false, false, false, true);
}

// Deny carries no action and only closes; the deletion itself is up to the caller's confirm
// action.
void InfoCanvasHandler::ShowInfoPanelForDeletingAccount(ButtonAction doOnConfirmButtonClicked) {
  ShowInfoPanel(Localized(kConfirmHeader), Localized(kDeletingAccount), std::move(doOnConfirmButtonClicked), {}, true,
                true, true, false, true);
}

// The only catalogue panel with the hide rule off. If the confirm action shows
// ShowInfoPanelForDeletingDataSuccess directly, that panel stays on screen, where a hide after the
// press would have closed it at once.
void InfoCanvasHandler::ShowInfoPanelForDeletingData(ButtonAction confirmButtonAction) {
  ShowInfoPanel(Localized(kAttentionHeader), Localized(kDeletingData), std::move(confirmButtonAction), {}, true, true,
                true, false, false);
}

void InfoCanvasHandler::ShowInfoPanelForDeletingDataSuccess(ButtonAction confirmButtonAction) {
  ShowInfoPanel(Localized(kSuccess), Localized(kDeletingDataSuccess), std::move(confirmButtonAction), {}, true, false,
                false, false, true);
}

}  // namespace TavrelGames::UI
