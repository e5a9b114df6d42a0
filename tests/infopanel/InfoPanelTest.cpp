// The information panel from its packaged template: every catalogue panel's texts,
// buttons, busy indicator and whether a press hides it; replacing actions; the
// German texts; and the drawn panel (the message wraps inside it).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "TestFolder.h"
#include "app/AppRegistry.h"
#include "app/CommandLine.h"
#include "engine/animation/Animator.h"
#include "engine/app/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneData.h"
#include "engine/ui/UiImage.h"
#include "game/ui/info/InfoCanvasHandler.h"

namespace {

namespace fs = std::filesystem;
using TavrelGames::UI::InfoCanvasHandler;
using Action = InfoCanvasHandler::ButtonAction;

// Removes the data folder before each engine is built, so no test reads what an earlier one saved;
// a second call while an engine is alive would delete that engine's files. With the frame fixed at
// 1/30 s, frame counts stand for game time: 20 frames are two thirds of a second.
engine::EngineConfig Config() {
  const auto data = aw_test::ProcessTempFolder("aw_info_panel_tests");
  fs::remove_all(data);
  return {.fixedFrameSeconds = 1.0f / 30, .dataFolder = data, .resourceFolder = AW_ASSET_DIR, .logToFile = false};
}

// The game's types and modules, the device language chosen per fixture, the panel placed.
class InfoPanelTest : public testing::Test {
 protected:
  // This body runs after the engine member is constructed but before SetUp places the panel, so
  // the language is set by the time the panel's texts are filled in.
  explicit InfoPanelTest(const char* language = "en") { engine::Platform::SetSystemLanguage(language); }
  // The language is set through a static call and would outlast the fixture, so it is set again
  // here for the tests that follow.
  ~InfoPanelTest() override { engine::Platform::SetSystemLanguage(""); }
  // The checks sit here and not in the constructor because ASSERT_ macros return from the
  // function. A fatal failure in SetUp also keeps the test body from running, so the helpers below
  // can dereference the widgets unchecked.
  void SetUp() override {
    aw_test::InstallHeadlessGame(engine);
    engine::TemplateRef::Load("UI/Prefabs/InfoPanelUi").Instantiate(engine.world());
    handler = InfoCanvasHandler::Instance();
    ASSERT_NE(handler, nullptr);
    ASSERT_NE(handler->confirmationButton.get(), nullptr);
    ASSERT_NE(handler->denyButton.get(), nullptr);
    ASSERT_NE(handler->infoHeaderText.get(), nullptr);
    ASSERT_NE(handler->infoMainText.get(), nullptr);
    ASSERT_NE(handler->loadingAnimation.get(), nullptr);
  }

  engine::UiButton& Confirm() { return *handler->confirmationButton; }
  engine::UiButton& Deny() { return *handler->denyButton; }
  // A reference to the widget's live text: it changes with the next panel shown and stays readable
  // after the panel is hidden.
  const std::string& Header() { return handler->infoHeaderText->text; }
  const std::string& Message() { return handler->infoMainText->text; }
  // Reads the indicator's own flag, not the panel's, so it can be true while the panel is hidden.
  // The overwrite test relies on this after its press.
  bool Busy() { return handler->loadingAnimation->activeSelf(); }

  engine::Engine engine{Config()};
  // Not owned; it points at the handler found in SetUp and is valid only as long as the engine
  // above.
  InfoCanvasHandler* handler = nullptr;
};

// Shows a catalogue panel with the given confirm and deny actions (a panel that
// takes fewer ignores the rest).
using Show = std::function<void(Action confirm, Action deny)>;

// What a panel must look like and do, filled by position. A deny button has two separate states,
// since it can be taken off the panel altogether or be shown and refuse presses; hideOnPress
// applies to both buttons.
struct Flags {
  bool confirmPressable, denyPressable, denyShown, busy, hideOnPress;
};
constexpr Flags kOk{true, false, false, false, true};
constexpr Flags kChoice{true, true, true, false, true};
// The last value is not read for busy panels: their confirm button cannot be pressed, and the
// press test moves on before it looks at hideOnPress.
constexpr Flags kBusy{false, false, false, true, true};

// One row of expectations. confirmGiven and denyGiven say whether the panel's function takes that
// action from the caller. Where it does not, the button may still be pressable, but the test's
// counter must stay at 0.
struct CatalogueEntry {
  const char* name;
  Show show;
  std::string header, message;
  Flags flags;
  bool confirmGiven, denyGiven;
};

const std::string kSupport = InfoCanvasHandler::SupportAddress();

// Three tests walk this table, so a row added here is checked for its English look, its presses
// and its German texts. Texts are compared whole, down to the space that ends the message about
// not being logged in.
std::vector<CatalogueEntry> Catalogue() {
  using H = InfoCanvasHandler;
  // DeletingData writes its flags out because it is the only row that stays shown after a press.
  // OtherUserOnDeviceActive is the only one that passes on a deny action.
  return {
      {"CredentialsLinkFailed", [](Action c, Action) { H::ShowInfoPanelForCredentialsLinkFailed(c); }, "Login failed",
       "This account seems to be already linked with an account", kOk, true, false},
      {"SignInCanceled", [](Action c, Action) { H::ShowInfoPanelForSignInCanceled(c); }, "Login canceled",
       "Log in canceled. You may login later to use crossplatform savegame and savegame cloud storage", kOk, true,
       false},
      {"SignInFailed", [](Action c, Action) { H::ShowInfoPanelForSignInFailed(c); }, "Login failed",
       "Log in failed. You may login later to use crossplatform savegame and savegame cloud storage", kOk, true, false},
      {"NotLoggedInWhileLinkingCredentials",
       [](Action c, Action) { H::ShowInfoPanelForNotLoggedInWhileLinkingCredentials(c); }, "Login failed",
       "Your account seems to be created but you are currently not logged in. Please use the other login method and "
       "then try to sign in again ! ",
       kOk, true, false},
      {"UnknownError", [](Action c, Action) { H::ShowInfoPanelForUnknownError(c); }, "Unknown Error",
       "An unknown error ocurred. Please report bug to " + kSupport + " and try again.", kOk, true, false},
      {"NetworkError", [](Action c, Action) { H::ShowInfoPanelForNetworkError(c); }, "Networkerror",
       "You are not connected to the internet. Please check your connection and retry.", kOk, true, false},
      {"ConnectingProblems", [](Action c, Action) { H::ShowInfoPanelForConnectingProblems("Kopf", "Text", c); },
       "Kopf", "Text", kOk, true, false},
      {"OverridingUserSuccess", [](Action, Action) { H::ShowInfoPanelForOverridingUserSuccess(); }, "Success",
       "Restored savegame!", kOk, false, false},
      {"ReLogIn", [](Action c, Action) { H::ShowInfoPanelForReLogIn(c); }, "Oops!",
       "Another device was lastly used. Please relogin to play", kOk, true, false},
      {"OtherUserOnDeviceActive", [](Action c, Action d) { H::ShowInfoPanelForOtherUserOnDeviceActive(c, d); },
       "Caution!",
       "There is a savegame from another user on this Device. Proceed to overwrite savefiles? Other savegame will be "
       "lost!",
       kChoice, true, true},
      {"NoUserFoundInDatabase", [](Action c, Action) { H::ShownInfoPanelForNoUserFoundInDatabase(c); }, "Failure",
       "User not found. PLease register and login!", kOk, true, false},
      {"FailureUserNameUplaod", [](Action, Action) { H::ShowInfoPanelForFailureUserNameUplaod("Name", "Vergeben"); },
       "Name", "Vergeben", kOk, false, false},
      {"ConnectingProgress", [](Action, Action) { H::ShowInfoPanelForConnectingProgress(); }, "Connecting",
       "Connecting to playserver...", kBusy, false, false},
      {"DownloadingSavegame", [](Action, Action) { H::ShowInfoPanelForDownloadingSavegame(); },
       "Downloading Savegame", "LoadingData", kBusy, false, false},
      {"ContactingTAVRELUserResponseParseError",
       [](Action c, Action) { H::ShowInfoPanelForContactingTAVRELUserResponseParseError(c); }, "ERROR!!!",
       "Error on retrieving userinfo. Please report Bug to " + kSupport, kOk, true, false},
      {"CheckingAuthError", [](Action c, Action) { H::ShowInfoPanelForCheckingAuthError(c); }, "Oops",
       "An error ocurred while authenticating at our server. Retrying to check.", kBusy, true, false},
      {"DeleteAccountSuccess", [](Action c, Action) { H::ShowInfoPanelForDeleteAccountSuccess(c); },
       "Account successfully deleted", "", kOk, true, false},
      {"DeleteUserAccountFailedNotLoggedIn",
       [](Action c, Action) { H::ShowInfoPanelForDeleteUserAccountFailedNotLoggedIn(c); }, "Not logged in",
       "Please login to delete User", kChoice, true, false},
      {"DeleteUSerAccountFail", [](Action, Action) { H::ShowInfoPanelForDeleteUSerAccountFail(); }, "Error",
       "Error on deleting User. Please login first before deleting your account", kOk, false, false},
      {"DeletingAccount", [](Action c, Action) { H::ShowInfoPanelForDeletingAccount(c); }, "Confirm",
       "Are you sure you want to delete your account? This will delete all data on your phone and on the server.",
       kChoice, true, false},
      {"DeletingData", [](Action c, Action) { H::ShowInfoPanelForDeletingData(c); }, "Attention",
       "This will delete all files. Your username will be lost and cannot be restored. Proceed?",
       {true, true, true, false, false}, true, false},
      {"DeletingDataSuccess", [](Action c, Action) { H::ShowInfoPanelForDeletingDataSuccess(c); }, "Success",
       "Deleting files was successfull!", kOk, true, false},
  };
}

TEST_F(InfoPanelTest, EachCataloguePanelShowsItsTextsButtonsAndIndicator) {
  EXPECT_FALSE(InfoCanvasHandler::IsInfoPanelShown()) << "hidden until asked";
  for (const CatalogueEntry& entry : Catalogue()) {
    SCOPED_TRACE(entry.name);
    // Hidden first, so that the panel being shown below is the work of this entry and not left
    // over from the one before.
    InfoCanvasHandler::HideInfoPanel();
    entry.show([] {}, [] {});
    EXPECT_TRUE(InfoCanvasHandler::IsInfoPanelShown());
    EXPECT_EQ(Header(), entry.header);
    EXPECT_EQ(Message(), entry.message);
    EXPECT_EQ(Confirm().interactable, entry.flags.confirmPressable);
    // Holds for busy panels too: their confirm button stays in place and only stops taking
    // presses.
    EXPECT_TRUE(Confirm().gameObject().activeSelf());
    EXPECT_EQ(Deny().interactable, entry.flags.denyPressable);
    EXPECT_EQ(Deny().gameObject().activeSelf(), entry.flags.denyShown);
    // A show that added its listener without removing the old one would give 2 at the second
    // entry.
    EXPECT_EQ(Deny().onClick.listenerCount(), 1u) << "the listener is replaced also when the button is hidden";
    // Order matters a little here: ContactingTAVRELUserResponseParseError follows two busy panels,
    // so its row also shows that the indicator goes off again.
    EXPECT_EQ(Busy(), entry.flags.busy);
  }
}

TEST_F(InfoPanelTest, APressRunsTheGivenActionAndHidesThePanelUnlessItSaysOtherwise) {
  for (const CatalogueEntry& entry : Catalogue()) {
    SCOPED_TRACE(entry.name);
    // The panel keeps actions that refer to these locals after the iteration ends. That holds only
    // because the next show replaces them before anything is pressed.
    int confirmed = 0, denied = 0;
    entry.show([&] { ++confirmed; }, [&] { ++denied; });
    Confirm().Click();
    if (!entry.flags.confirmPressable) {
      EXPECT_EQ(confirmed, 0);
      EXPECT_TRUE(InfoCanvasHandler::IsInfoPanelShown()) << "a busy panel stays until hidden or replaced";
      InfoCanvasHandler::HideInfoPanel();
      EXPECT_FALSE(InfoCanvasHandler::IsInfoPanelShown());
      continue;
    }
    EXPECT_EQ(confirmed, entry.confirmGiven ? 1 : 0);
    EXPECT_EQ(InfoCanvasHandler::IsInfoPanelShown(), !entry.flags.hideOnPress);
    if (entry.flags.denyShown) {
      // Shown again because the confirm press has usually hidden it. For DeletingData, which
      // passes no deny action, the deny press must leave denied at 0 and the panel still shown.
      entry.show([&] { ++confirmed; }, [&] { ++denied; });
      Deny().Click();
      EXPECT_EQ(denied, entry.denyGiven ? 1 : 0);
      EXPECT_EQ(InfoCanvasHandler::IsInfoPanelShown(), !entry.flags.hideOnPress);
    }
  }
}

TEST_F(InfoPanelTest, OverwritingAnotherUsersSavegameShowsTheIndicatorAfterTheGivenAction) {
  // Starts as true so that the check below fails if the given action never runs.
  bool busyWhenConfirmed = true;
  InfoCanvasHandler::ShowInfoPanelForOtherUserOnDeviceActive([&] { busyWhenConfirmed = Busy(); }, {});
  EXPECT_FALSE(Busy());
  Confirm().Click();
  EXPECT_FALSE(busyWhenConfirmed) << "the given action runs first";
  // The press has hidden this panel by now; the indicator is on all the same.
  EXPECT_TRUE(Busy());
  InfoCanvasHandler::ShowInfoPanelForOtherUserOnDeviceActive({}, {});
  Confirm().Click();  // without an action of its own the indicator still comes
  EXPECT_TRUE(Busy());
}

TEST_F(InfoPanelTest, ANewConfirmActionReachesAPanelAlreadyShown) {
  std::vector<std::string> ran;
  // This panel stays shown after a press, so the same button can be pressed again further down.
  InfoCanvasHandler::ShowInfoPanelForDeletingData([&] { ran.push_back("first"); });
  InfoCanvasHandler::SetConfirmButtonAction([&] { ran.push_back("second"); });
  Confirm().Click();
  EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
  InfoCanvasHandler::SetConfirmButtonInteractable(false);
  Confirm().Click();
  EXPECT_EQ(ran.size(), 1u);

  // Its confirm button must take presses again although the line above switched it off, and the
  // press must no longer reach "second".
  InfoCanvasHandler::ShowInfoPanelForNetworkError({});  // replaces the actions and the flags at once
  EXPECT_TRUE(Confirm().interactable);
  Confirm().Click();
  EXPECT_EQ(ran.size(), 1u);
  EXPECT_FALSE(InfoCanvasHandler::IsInfoPanelShown());
  EXPECT_FALSE(handler->buttonAction) << "an empty action is stored as empty";
}

TEST_F(InfoPanelTest, AfterAnActionThePressedPanelsOwnHideRuleCounts) {
  // The action swaps the panel in the middle of the press. DeletingData stays after a press, so
  // the progress panel opened by its action remains visible.
  InfoCanvasHandler::ShowInfoPanelForDeletingData([] { InfoCanvasHandler::ShowInfoPanelForConnectingProgress(); });
  Confirm().Click();
  EXPECT_EQ(Header(), "Connecting");
  EXPECT_TRUE(InfoCanvasHandler::IsInfoPanelShown()) << "the pressed panel stays shown";
  EXPECT_TRUE(Busy());

  // NetworkError hides after a press, so the same progress panel gets its text set and is closed
  // at once. An action that opens a follow-up panel therefore needs a pressed panel that stays.
  InfoCanvasHandler::ShowInfoPanelForNetworkError([] { InfoCanvasHandler::ShowInfoPanelForConnectingProgress(); });
  Confirm().Click();
  EXPECT_EQ(Header(), "Connecting");
  EXPECT_FALSE(InfoCanvasHandler::IsInfoPanelShown()) << "the pressed panel hides, whatever its action showed";
}

TEST_F(InfoPanelTest, ThePanelOutlivesItsScene) {
  InfoCanvasHandler::ShowInfoPanelForConnectingProgress();
  engine.scenes().LoadSceneNow("Blank");
  engine.StepFrames(2);
  // Compares addresses: the same handler must survive, not a new one made for the new scene.
  EXPECT_EQ(InfoCanvasHandler::Instance(), handler);
  EXPECT_TRUE(InfoCanvasHandler::IsInfoPanelShown());
  EXPECT_EQ(Header(), "Connecting");
}

TEST_F(InfoPanelTest, TheIndicatorTurnsThroughItsFrames) {
  InfoCanvasHandler::ShowInfoPanelForDownloadingSavegame();
  auto* image = handler->loadingAnimation->GetComponent<engine::UiImage>();
  ASSERT_NE(image, nullptr);
  std::vector<std::string> seen;
  for (int frame = 0; frame < 20; ++frame) {
    engine.StepFrames(1);
    // Notes a picture only when it differs from the last one noted, so a picture held for several
    // frames counts once. Six entries mean at least five changes within the 20 frames.
    if (seen.empty() || seen.back() != image->sprite.path) seen.push_back(image->sprite.path);
  }
  EXPECT_GE(seen.size(), 6u);
  // Searching backwards from position 0 can only match at the very start, so this is a test for
  // the prefix.
  EXPECT_EQ(seen.front().rfind("Sprites/BusyIndicator#busy_", 0), 0u) << seen.front();
}

TEST(InfoPanelWithoutWidgets, AHandlerMadeOnDemandShowsNothingAndKeepsGoing) {
  engine::Engine engine{Config()};
  aw_test::InstallHeadlessGame(engine);
  int ran = 0;
  // No template was placed, so there are no widgets to fill or press; each call must cope with
  // that, and the action must not run.
  InfoCanvasHandler::ShowInfoPanelForDeletingData([&] { ++ran; });
  InfoCanvasHandler::SetConfirmButtonInteractable(false);
  InfoCanvasHandler::HideInfoPanel();
  EXPECT_FALSE(InfoCanvasHandler::IsInfoPanelShown());
  EXPECT_EQ(ran, 0);
}

TEST(InfoPanelActions, CombinedActionsRunInTheOrderCombined) {
  std::string order;
  auto combined = InfoCanvasHandler::Combine([&] { order += "a"; }, [&] { order += "b"; });
  combined();
  EXPECT_EQ(order, "ab");
  // Two empty actions combine into an empty one, so callers can still test the result for being
  // set.
  EXPECT_FALSE(InfoCanvasHandler::Combine({}, {}));
  // An empty half must be skipped, since calling an empty std::function throws.
  InfoCanvasHandler::Combine({}, [&] { order += "c"; })();
  EXPECT_EQ(order, "abc");
}

class GermanInfoPanelTest : public InfoPanelTest {
 protected:
  GermanInfoPanelTest() : InfoPanelTest("de") {}
};

TEST_F(GermanInfoPanelTest, EveryCataloguePanelReadsGerman) {
  for (const CatalogueEntry& entry : Catalogue()) {
    SCOPED_TRACE(entry.name);
    entry.show({}, {});
    // These two rows pass their own texts, which are the same in both languages.
    if (entry.header == "Kopf" || entry.header == "Name") continue;  // the caller's own texts
    // Checks only that the text is no longer the English one, not how the German is worded.
    EXPECT_NE(Header(), entry.header);
    EXPECT_FALSE(Header().empty());
    // DeleteAccountSuccess has an empty English message, so there is nothing for the German one to
    // differ from.
    if (!entry.message.empty()) {
      EXPECT_NE(Message(), entry.message);
    }
    // A brace left in the text would be a placeholder that was not filled in.
    EXPECT_EQ(Message().find('{'), std::string::npos) << Message();
  }
  InfoCanvasHandler::ShowInfoPanelForUnknownError({});
  EXPECT_NE(Message().find(kSupport), std::string::npos) << Message();
}

// Draws the panel over level 1 and checks that its message wraps inside it. With
// AW_INFO_PANEL_SHOTS set, the pictures go to that folder.
class DrawnInfoPanelTest : public testing::TestWithParam<const char*> {};

TEST_P(DrawnInfoPanelTest, TheMessageWrapsInsideThePanel) {
  // Set before the engine is built, as this test has no fixture constructor to do it.
  engine::Platform::SetSystemLanguage(GetParam());
  engine::Engine engine{Config()};
  aerowisp::CommandLine host;
  host.headless = true;
  aerowisp::RegisterAppTypes();
  aerowisp::InstallModules(engine, host);
  engine.scenes().LoadSceneNow("1");
  engine.StepFrames(2);
  engine::TemplateRef::Load("UI/Prefabs/InfoPanelUi").Instantiate(engine.world());
  // Chosen for its long message, which needs at least two lines.
  InfoCanvasHandler::ShowInfoPanelForOtherUserOnDeviceActive({}, {});
  // Gives the text time to be laid out and drawn before its texture is measured.
  engine.StepFrames(3);

  InfoCanvasHandler* handler = InfoCanvasHandler::Instance();
  const engine::TextTexture& message = handler->infoMainText->texture();
  EXPECT_GE(message.lines().size(), 2u);
  EXPECT_LE(message.width(), handler->infoMainText->sizeDelta.x);
  EXPECT_LE(message.height(), handler->infoMainText->sizeDelta.y);
  EXPECT_GT(message.renderCount(), 0);

  const char* folder = std::getenv("AW_INFO_PANEL_SHOTS");
  // The language is part of the file name, so the two runs do not overwrite each other's picture.
  const fs::path shot = fs::path(folder ? folder : aw_test::ProcessTempFolder("aw_info_panel_shot").string()) /
                        (std::string("info-panel-") + GetParam() + ".png");
  fs::create_directories(shot.parent_path());
  EXPECT_TRUE(engine.FindModule<engine::RenderModule>()->SaveScreenshot(shot.string()));
  // Reached because the checks above are all EXPECT_; an ASSERT_ that failed would return early
  // and leave the language set for later tests.
  engine::Platform::SetSystemLanguage("");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, DrawnInfoPanelTest, testing::Values("en", "de"));

}  // namespace
