// The start scene's name panel: checks as the player types (only the latest
// answer arrives), colours and words the outcome by the language table, submits
// for the savegame's id, opens the legal pages; and the start scene's reactions.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StartUpGame.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiText.h"
#include "game/api/IUsernameRegistrationActions.h"
#include "game/api/UsernameRegistrationUI.h"
#include "game/localization/Manager.h"
#include "game/overlays/UiHandler.h"
#include "game/persistence/SavegameHandler.h"
#include "tests/api/LocalApiServer.h"
#include "tests/net/TestPeer.h"

using aw_startup_test::FreshDataFolder;
using aw_startup_test::StartUpGame;
using TavrelGames::API::TavrelApiError;
using TavrelGames::API::UsernameRegistration::IUsernameRegistrationActions;
using TavrelGames::API::UsernameRegistration::UsernameRegistrationUI;
using TavrelGames::Aerowisp::Data::SavegameHandler;
using TavrelGames::Localization::Manager;
using TavrelGames::UI::UiHandler;
using TavrelGames::UI::UiType;

namespace {

// Records every step and, as the settings screen does, makes the submit button
// usable once a name was found free.
class RecordingHandler : public engine::Component, public IUsernameRegistrationActions {
 public:
  std::vector<std::string> edited, free, submitted;
  std::vector<TavrelApiError> checkFailures, uploadFailures;
  int uploads = 0;
  // Set by Open before any name is typed; a successful name check dereferences it.
  UsernameRegistrationUI* panel = nullptr;

  void DoOnNameInputfieldValueChanged(const std::string& value) override { edited.push_back(value); }
  void DoOnNameCheckSuccess(const std::string& name) override {
    free.push_back(name);
    panel->SetSubmitButtonInteractable(true);
  }
  void DoOnNameCheckFail(TavrelApiError error) override { checkFailures.push_back(error); }
  void DoOnSubmitNameButtonClicked(const std::string& name) override { submitted.push_back(name); }
  void DoOnAlreadyRegisteredButtonClicked() override {}
  void DoOnUsernameUploadSuccess(const std::vector<std::uint8_t>&) override { ++uploads; }
  void DoOnUsernameUploadFail(TavrelApiError error) override { uploadFailures.push_back(error); }
  // Passes on the component's own token, so the interface and the component report the same
  // lifetime.
  engine::LifeToken* lifeToken() const override { return Component::lifeToken(); }
};

class RegistrationPanelTest : public ::testing::Test {
 protected:
  // Starts the game on a fresh data folder against the given server and opens the name panel. Each
  // test calls it first, because the members below are null until then. With recordSteps false,
  // panel->Interface stays as the loaded scene left it.
  void Open(const std::string& apiBase, bool recordSteps = true) {
    game = std::make_unique<StartUpGame>(FreshDataFolder("aw-registration"), apiBase);
    game->Start("Start");
    game->engine->StepFrames(1);
    panel = game->Only<UsernameRegistrationUI>();
    ASSERT_NE(panel, nullptr);
    if (recordSteps) {
      handler = game->engine->world().CreateObject("handler")->AddComponent<RecordingHandler>();
      handler->panel = panel;
      // Replaces the panel's handler before the panel is opened, so the recorder sees each step
      // from the first letter on.
      panel->Interface = handler;
    }
    game->Get<engine::UiButton>("Choose Name Button")->Click();
    ASSERT_TRUE(panel->myPanel->activeInHierarchy());
  }
  // Answers from the server are taken in while frames run, so a test has to wait here before it
  // looks at an outcome.
  bool Await(const std::function<bool()>& condition) { return game->StepUntil(condition); }
  engine::UiText& Info() const { return *panel->nameInfoText; }
  bool SubmitUsable() const { return panel->submitNameButton->interactable; }
  bool InputUsable() const { return panel->nameInputField->interactable; }

  // A member of the fixture, so it outlives the server or peer that a test creates as a local
  // variable. The two pointers below point into this game and do not own anything.
  std::unique_ptr<StartUpGame> game;
  UsernameRegistrationUI* panel = nullptr;
  RecordingHandler* handler = nullptr;
};

TEST_F(RegistrationPanelTest, TypingQuicklyOnlyTheLatestNameIsReported) {
  testing_api::LocalApiServer server;
  Open(server.BaseUrl());
  // No frame runs between the letters, so all five edits are made before the test steps the game
  // to receive an answer.
  for (const char* letter : {"p", "i", "l", "o", "t"}) panel->nameInputField->TypeText(letter);
  // The handler gets the whole text after each letter, not the letter alone.
  EXPECT_EQ(handler->edited, (std::vector<std::string>{"p", "pi", "pil", "pilo", "pilot"}));
  ASSERT_TRUE(Await([&] { return !handler->free.empty(); }));
  // Leaves time for a late answer to an earlier name, such as "pil", to turn up; without these
  // frames the list might be compared too soon.
  game->engine->StepFrames(10);
  EXPECT_EQ(handler->free, std::vector<std::string>{"pilot"});
  EXPECT_TRUE(handler->checkFailures.empty());
  EXPECT_EQ(Info().color, panel->successfullNameCheckTextColor);
}

TEST_F(RegistrationPanelTest, ATakenNameShowsItsTextInTheFailureColourAndKeepsSubmitUnusable) {
  testing_api::LocalApiServer server;
  Open(server.BaseUrl());
  panel->nameInputField->SetText("Aerowisp7");  // default names are never free
  ASSERT_TRUE(Await([&] { return !handler->checkFailures.empty(); }));
  EXPECT_EQ(handler->checkFailures.front(), TavrelApiError::ERROR_400);
  EXPECT_EQ(Info().text, Manager::GetLocalizedValue("usernameNotAvailable"));
  // Rules out that both sides of the comparison above are merely the text for a missing key.
  EXPECT_NE(Info().text, Manager::kNotFound);
  EXPECT_EQ(Info().color, panel->failNameCheckTextColor);
  // The recorder enables the button only after a name was found free, which did not happen here.
  EXPECT_FALSE(SubmitUsable());
}

TEST_F(RegistrationPanelTest, ANameIsCheckedAsOneEncodedQueryValue) {
  testing_peer::TestPeer peer;
  Open(peer.Url("/any/v2"));
  // Each special character would break the query if sent as typed: a bare & starts another
  // parameter and a bare # ends the query. They must arrive as %26 and %23, and the space as %20.
  panel->nameInputField->SetText("a b&c#d");
  ASSERT_TRUE(Await([&] { return !handler->free.empty(); }));
  EXPECT_EQ(peer.Last().target, "/any/v2/checkusername?name=a%20b%26c%23d");
}

TEST_F(RegistrationPanelTest, AFailedUploadLeavesInputAndSubmitUsableForAnotherTry) {
  testing_api::LocalApiServer server;
  Open(server.BaseUrl());
  panel->nameInputField->SetText("Skyrunner");
  ASSERT_TRUE(Await([&] { return !handler->free.empty(); }));
  ASSERT_TRUE(SubmitUsable());
  panel->submitNameButton->Click();  // the savegame has no id yet: the server refuses
  // No frame has run since the click, so the field is locked by the click itself and not by the
  // answer.
  EXPECT_FALSE(InputUsable());
  EXPECT_EQ(handler->submitted, std::vector<std::string>{"Skyrunner"});
  ASSERT_TRUE(Await([&] { return !handler->uploadFailures.empty(); }));
  EXPECT_EQ(handler->uploadFailures.front(), TavrelApiError::ERROR_400);
  // The failure has to undo that lock, or the player could not correct the name and send it again.
  EXPECT_TRUE(InputUsable());
  EXPECT_TRUE(SubmitUsable());
  EXPECT_EQ(Info().color, panel->failNameCheckTextColor);
  // A refused upload and a taken name are both ERROR_400 and so share one text.
  EXPECT_EQ(Info().text, Manager::GetLocalizedValue("usernameNotAvailable"));
}

TEST_F(RegistrationPanelTest, ErrorsOfTheServerAndTheNetworkHaveTheirTexts) {
  testing_peer::TestPeer peer;
  Open(peer.Url("/status"), /*recordSteps=*/false);  // without a handler the panel works all the same
  // Points the running game at another server and waits for the error text of a single check.
  const auto check = [&](const std::string& base, const char* key) {
    TavrelGames::API::BaseApiCaller::SetBaseUrl(base);
    // Emptied first, so that any text appearing afterwards belongs to this check and not to the
    // one before.
    Info().text.clear();
    // The address itself serves as the name, because it differs from call to call.
    panel->nameInputField->SetText(base);  // a new text starts a new check
    ASSERT_TRUE(Await([&] { return !Info().text.empty(); })) << key;
    EXPECT_EQ(Info().text, Manager::GetLocalizedValue(key));
    EXPECT_EQ(Info().color, panel->failNameCheckTextColor);
  };
  // "/status/N/checkusername" does not exist on the peer (404, an unknown error); an unused port is a network failure.
  check(peer.Url("/status/500"), "serverNotAvailable");
  check("http://127.0.0.1:" + std::to_string(testing_peer::UnusedPort()) + "/v2", "checkConnection");
  // Asked directly, without a request: ERROR_401 shares its text with the network failure.
  EXPECT_EQ(panel->GetErrorText(TavrelApiError::ERROR_401), Manager::GetLocalizedValue("checkConnection"));
  EXPECT_EQ(panel->GetErrorText(TavrelApiError::ERROR_400), Manager::GetLocalizedValue("usernameNotAvailable"));
}

TEST_F(RegistrationPanelTest, TheAddressButtonsOpenTheLanguageTablesPages) {
  testing_peer::TestPeer peer;
  Open(peer.Url("/any/v2"));
  std::vector<std::string> opened;
  // Collects the addresses instead of opening a browser, and returns true to report each one as
  // opened.
  engine::Platform::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  panel->dataProtectionButton->Click();
  panel->termsOfUseButton->Click();
  // The opener is static and holds a reference to the local list, so it must be removed before the
  // test ends. Doing it ahead of the assertion below also covers an early return.
  engine::Platform::SetUrlOpener({});
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], Manager::GetLocalizedValue("dataProtectionUrl"));
  EXPECT_EQ(opened[1], Manager::GetLocalizedValue("termsOfUseUrl"));
  // The endings are checked as well, because two lookups that both fail would still equal each
  // other.
  EXPECT_TRUE(opened[0].ends_with("/aer/datenschutz")) << opened[0];
  EXPECT_TRUE(opened[1].ends_with("/aer/allgemine-geschaeftsbedingungen")) << opened[1];
  EXPECT_TRUE(opened[0].starts_with("https://")) << opened[0];
}

// The start scene as the handler.
TEST_F(RegistrationPanelTest, TheStartSceneSaysAFreeNameIsAvailableAndAStoredNameLeadsToTheTutorial) {
  // A literal English text is compared below, so the language must be set before the game starts.
  // The guard's destructor puts it back even when an assertion leaves the test early.
  engine::Platform::SetSystemLanguage("en");
  struct DeviceLanguage {
    ~DeviceLanguage() { engine::Platform::SetSystemLanguage(""); }
  } restore;
  testing_api::LocalApiServer server;
  Open(server.BaseUrl(), /*recordSteps=*/false);
  // Creates the user on the server and stores the same id in the savegame. Without an id known to
  // the server the upload would be refused, as in the failed upload above.
  const auto user = server.Store().CreateUser();
  SavegameHandler::SetUserId(user.id);

  panel->nameInputField->SetText("Nightglider");
  // Checked before any further frame runs: the overlay must appear with the edit, and below it
  // must be gone once the answer is shown.
  EXPECT_TRUE(UiHandler::Instance()->uis.at(UiType::InternetConnection)->activeSelf()) << "waiting for the server";
  ASSERT_TRUE(Await([&] { return Info().text == Manager::GetLocalizedValue("usernameIsAvailable"); }));
  EXPECT_EQ(Info().text, "Username is available");
  EXPECT_NE(Info().text, "Localized text not found.");
  EXPECT_FALSE(UiHandler::Instance()->uis.at(UiType::InternetConnection)->activeSelf());
  EXPECT_TRUE(SubmitUsable()) << "a registered player can send a free name from the start scene";

  panel->SubmitName();
  // The savegame has the name right after the call, before a frame has run; the store is asked
  // only after the tutorial has loaded.
  EXPECT_EQ(SavegameHandler::GetUsername(), "Nightglider");
  ASSERT_TRUE(game->StepUntilScene("Tutorial"));
  EXPECT_FALSE(server.Store().NameAvailable("Nightglider")) << "the server holds the name";
}

}  // namespace
