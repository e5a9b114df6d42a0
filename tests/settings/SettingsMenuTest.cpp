// The settings panel played headless from its template in the preview scene:
// the sound switches' snapshots and pictures, the player id line, promotion codes
// and the name-change price against the local server, and the placeholders and
// free controls without a server, and the credits, tutorial and Escape.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <SDL.h>

#include "engine/audio/AudioModule.h"
#include "engine/input/EventPump.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/localization/Manager.h"
#include "game/overlays/UiHandler.h"
#include "game/persistence/ByteConversions.h"
#include "game/persistence/Savegame.h"
#include "game/persistence/SavegameHandler.h"
#include "game/ui/settings/CreditsPanel.h"
#include "game/ui/settings/SettingsMenu.h"
#include "game/ui/shop/CurrencyDisplay.h"
#include "tests/api/LocalApiServer.h"
#include "tests/net/TestPeer.h"
#include "tests/startup/StartUpGame.h"

namespace {

using aw_startup_test::FreshDataFolder;
using aw_startup_test::StartUpGame;
using TavrelGames::Aerowisp::Data::Savegame;
using TavrelGames::Aerowisp::Data::SavegameHandler;
using TavrelGames::Aerowisp::UI::CreditsPanel;
using TavrelGames::Aerowisp::UI::CurrencyDisplay;
using TavrelGames::Aerowisp::UI::SettingsMenu;
using TavrelGames::API::UsernameRegistration::UsernameRegistrationUI;
using TavrelGames::Localization::Manager;
using TavrelGames::UI::UiHandler;
using TavrelGames::UI::UiType;

// A port nobody listens on: every request fails at once with a network error.
std::string NoServer() { return "http://127.0.0.1:" + std::to_string(testing_peer::UnusedPort()) + "/v2"; }

// Plays the settings panel through its real widgets and compares what it shows with the savegame,
// the audio mixer and the server's answers. A test first calls Open or OpenRegistered, which
// builds a game on a fresh data folder, seeds the stored id, name and coins, and only then starts
// the SettingsPreview scene. The address given there decides how requests end: a local server that
// knows the player, a peer with a fixed answer, or a port that refuses the connection. Requests
// finish while frames are stepped, so tests wait on a visible condition before they check results.
struct Player {
  int id = -1;  // -1: not registered
  std::string name = "Aerowisp1";
  int coins = 0;
};

class SettingsMenuTest : public ::testing::Test {
 protected:
  // The order matters: the game is built first, then the savegame values are set, and the scene
  // starts last, so the panel comes up with this player's id, name and coins already in place.
  void Open(const std::string& apiBase, const Player& player) {
    game = std::make_unique<StartUpGame>(FreshDataFolder("aw-settings"), apiBase);
    SavegameHandler::SetUserId(player.id);
    SavegameHandler::SetUsername(player.name);
    // AddCoins takes a change, not a total, so the present balance is subtracted. With 100 coins
    // wanted and 30 held it adds 70; with more held than wanted the change is negative.
    SavegameHandler::AddCoins(player.coins - SavegameHandler::GetCoins());
    game->Start("SettingsPreview");
    game->engine->StepFrames(1);
    menu = game->Only<SettingsMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->gameObject().activeInHierarchy());
    names = menu->usernameRegistrationUI.get();
    ASSERT_NE(names, nullptr);
  }
  // Opens with a user the server knows, under the name it gave.
  void OpenRegistered(testing_api::LocalApiServer& server, int coins) {
    // The user is created in the server's store first, so the id and name put in the savegame are
    // ones the server will recognise in later requests.
    const auto user = server.Store().CreateUser();
    Open(server.BaseUrl(), {user.id, user.name, coins});
  }
  // The record in the savegame file.
  Savegame Saved() const {
    // Reads the file on disk, not the values held in memory, so a test that uses this also proves
    // that the change was written out.
    std::ifstream in(aw_startup_test::SavegameFile(game->engine->config().dataFolder), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto root = TavrelGames::Aerowisp::Data::ByteArrayToObject(bytes);
    // A file whose root is some other kind of object gives a default Savegame, so the caller's
    // comparison decides the test and std::get does not throw.
    return std::holds_alternative<Savegame>(root) ? std::get<Savegame>(root) : Savegame{};
  }
  bool Await(const std::function<bool()>& condition) { return game->StepUntil(condition); }
  // A missing entry, an empty one and an inactive overlay all count as not waiting. The lookup
  // uses find, so asking never adds an entry to the map.
  bool Waiting() const {
    auto it = UiHandler::Instance()->uis.find(UiType::InternetConnection);
    return it != UiHandler::Instance()->uis.end() && it->second && it->second->activeSelf();
  }
  // Returns a reference to the live label, so a condition passed to Await sees the new text each
  // time it is evaluated.
  const std::string& CodeInfo() const { return menu->codeSentInfoText->text; }
  const std::string& NameInfo() const { return names->nameInfoText->text; }
  bool SubmitUsable() const { return names->submitNameButton->interactable; }
  void SendCode(const std::string& code) {
    menu->codeInputfield->SetText(code);
    menu->sendCodeButton->Click();
  }
  // Types a name and waits until the registration panel's check has answered.
  void TypeName(const std::string& name) {
    menu->nameInputField->SetText(name);
    // Checked before any frame is stepped: typing must raise the overlay at once. If it did not,
    // the wait below could end immediately and the test would read the answer to an earlier name.
    ASSERT_TRUE(Waiting());
    ASSERT_TRUE(Await([&] { return !Waiting(); })) << name;
  }

  std::unique_ptr<StartUpGame> game;
  // Both pointers are borrowed from the running scene, not owned. After another scene start the
  // panel has to be looked up again, as the test of a second visit does.
  SettingsMenu* menu = nullptr;
  UsernameRegistrationUI* names = nullptr;
};

TEST_F(SettingsMenuTest, EachSwitchStateSelectsItsSnapshotAndPicture) {
  Open(NoServer(), {});
  engine::AudioModule& audio = *engine::AudioModule::Current();
  EXPECT_EQ(menu->toggleMusicButtonImage->sprite.get(), menu->musicOnSprite.get());
  EXPECT_EQ(menu->toggleSfxButtonImage->sprite.get(), menu->sfxOnSprite.get());
  // Starting from both on, each row flips one switch, so the four presses pass through the other
  // three states and return to the first. The flags in a row are the state expected after its
  // press.
  const struct {
    engine::UiButton* press;
    bool music, sfx;
  } steps[] = {{menu->toggleMusic.get(), false, true},
               {menu->toggleSFX.get(), false, false},
               {menu->toggleMusic.get(), true, false},
               {menu->toggleSFX.get(), true, true}};
  for (const auto& step : steps) {
    step.press->Click();
    const std::string state = std::string("music ") + (step.music ? "on" : "off") + ", effects " +
                              (step.sfx ? "on" : "off");
    EXPECT_EQ(menu->musicIsOn, step.music) << state;
    EXPECT_EQ(menu->sfxIsOn, step.sfx) << state;
    EXPECT_EQ(audio.GroupVolume("Music"), step.music ? 1 : 0) << state;  // at once, no fade
    EXPECT_EQ(audio.GroupVolume("SFX"), step.sfx ? 1 : 0) << state;
    // The master group stays at full volume even with both switches off, so the silence has to
    // come from the two separate groups.
    EXPECT_EQ(audio.GroupVolume("Master"), 1) << state;
    EXPECT_EQ(menu->toggleMusicButtonImage->sprite.get(),
              (step.music ? menu->musicOnSprite : menu->musicOffSprite).get()) << state;
    EXPECT_EQ(menu->toggleSfxButtonImage->sprite.get(), (step.sfx ? menu->sfxOnSprite : menu->sfxOffSprite).get())
        << state;
  }
  // Addresses are compared, so each pair of flags must select that very member and not merely a
  // snapshot with equal values.
  EXPECT_EQ(&menu->SnapshotFor(true, true), &menu->allOn);
  EXPECT_EQ(&menu->SnapshotFor(true, false), &menu->musicOnSfxOff);
  EXPECT_EQ(&menu->SnapshotFor(false, true), &menu->musicOffSfxOn);
  EXPECT_EQ(&menu->SnapshotFor(false, false), &menu->allOff);
}

TEST_F(SettingsMenuTest, EveryControlTakesAPointerAtItsCentre) {
  Open(NoServer(), {42, "Skyrunner", 0});
  engine::UiModule& ui = *engine::UiModule::Current();
  const struct {
    const char* what;
    engine::UiRect* widget;
  } controls[] = {{"music switch", menu->toggleMusic.get()},   {"effects switch", menu->toggleSFX.get()},
                  {"tutorial", menu->showTutorialButton.get()}, {"credits", menu->showCreditsButton.get()},
                  {"code field", menu->codeInputfield.get()},   {"send code", menu->sendCodeButton.get()},
                  {"name field", menu->nameInputField.get()},   {"change name", names->submitNameButton.get()},
                  {"close", menu->closeButton.get()}};
  // Half the size is added to the rectangle's corner: a widget at x 100 with width 40 is probed at
  // x 120.
  const auto centre = [](const engine::UiRect& widget) {
    const engine::CanvasRect r = widget.Rect();
    return engine::Vec2{r.x + r.w / 2, r.y + r.h / 2};
  };
  for (const auto& control : controls) {
    ASSERT_NE(control.widget, nullptr) << control.what;
    // The hit must be the control itself. A label, picture or other panel that covered its centre
    // and took the pointer would be returned instead and fail here.
    EXPECT_EQ(ui.HitTest(centre(*control.widget)), control.widget) << control.what;
  }
  // A real press and release on the music switch flips it.
  ui.PointerDown(centre(*menu->toggleMusic));
  // The release lands on the same point as the press, which completes a click by way of hit
  // testing, whereas the other tests call Click on the button directly.
  ui.PointerUp(centre(*menu->toggleMusic));
  EXPECT_FALSE(menu->musicIsOn);
}

TEST_F(SettingsMenuTest, ANewPanelStartsWithBothSwitchesOnAndLeavesTheMixerAlone) {
  Open(NoServer(), {});
  // Leaves the music group at zero before the scene is started again. The mixer keeps that value
  // across the restart while the new panel's own flags begin as on, and the checks below hold both
  // facts side by side.
  menu->toggleMusic->Click();
  ASSERT_EQ(engine::AudioModule::Current()->GroupVolume("Music"), 0);
  game->Start("SettingsPreview");  // the next visit of the scene
  game->engine->StepFrames(1);
  SettingsMenu* next = game->Only<SettingsMenu>();
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->musicIsOn);
  EXPECT_TRUE(next->sfxIsOn);
  EXPECT_EQ(next->toggleMusicButtonImage->sprite.get(), next->musicOnSprite.get());
  EXPECT_EQ(engine::AudioModule::Current()->GroupVolume("Music"), 0);  // no snapshot until a press
}

TEST_F(SettingsMenuTest, AnUnregisteredPlayerSeesThePlaceholderAndCannotUseTheOnlineControls) {
  Open(NoServer(), {});
  EXPECT_EQ(menu->playerIdText->text, Manager::GetLocalizedValue("playerIdNotConnected"));
  // The comparison above would also pass if the key were missing, since both sides would then hold
  // the not-found text. This line rules that out.
  EXPECT_NE(menu->playerIdText->text, Manager::kNotFound);
  EXPECT_FALSE(menu->sendCodeButton->interactable);
  EXPECT_FALSE(menu->nameInputField->interactable);
  EXPECT_FALSE(SubmitUsable());
  EXPECT_EQ(menu->nameInputField->text(), "Aerowisp1");
  // The player still has the default name Aerowisp1, so the change is priced at nothing even
  // though the button cannot be used yet.
  EXPECT_EQ(menu->changeNameButtonCostText->text, "0");
  ASSERT_TRUE(Await([&] { return !Waiting(); }));  // the opening check of the name ends at once
  EXPECT_EQ(NameInfo(), "");
}

// The stored id alone makes the controls usable: no server answers here, yet they are enabled.
// Skyrunner is not a default name, so the price is already 1000.
TEST_F(SettingsMenuTest, ARegisteredPlayerSeesTheIdLineAndUsableControls) {
  Open(NoServer(), {42, "Skyrunner", 0});
  EXPECT_EQ(menu->playerIdText->text, Manager::GetLocalizedValue("playerId") + ": 42");
  EXPECT_TRUE(menu->sendCodeButton->interactable);
  EXPECT_TRUE(menu->nameInputField->interactable);
  EXPECT_EQ(menu->changeNameButtonCostText->text, "1000");
}

TEST_F(SettingsMenuTest, APromotionCodeGrantsItsCoinsOnceThenSaysAlreadyUsed) {
  testing_api::LocalApiServer server;
  server.Store().AddPromoCode("WELCOME250", 250);
  OpenRegistered(server, 100);
  *CurrencyDisplay::amountToAddOverTime = 0;
  SendCode("WELCOME250");
  // No frame has been stepped since the click, so the overlay and the disabled button must be set
  // by the click itself and not by the answer.
  EXPECT_TRUE(Waiting());
  EXPECT_FALSE(menu->sendCodeButton->interactable);  // one request at a time
  // The label is empty until an answer arrives, so the first non-empty text marks the end of the
  // request.
  ASSERT_TRUE(Await([&] { return !CodeInfo().empty(); }));
  EXPECT_EQ(CodeInfo(), Manager::GetLocalizedValue("enterpromoCodeSuccessText") + " 250");
  // 100 coins at the start plus the 250 of the code. The same 350 must also be found in the file
  // further down.
  EXPECT_EQ(SavegameHandler::GetCoins(), 350);
  EXPECT_EQ(*CurrencyDisplay::amountToAddOverTime, 250) << "the coin display counts the gift up";
  EXPECT_FALSE(Waiting());
  EXPECT_TRUE(menu->sendCodeButton->interactable);
  EXPECT_EQ(Saved().Currency(), 350);

  SendCode("WELCOME250");
  // The success line may still be showing after the second send, so waiting for non-empty text
  // could end too early. The wait is for a text that differs from the first answer.
  ASSERT_TRUE(Await([&] { return CodeInfo() != Manager::GetLocalizedValue("enterpromoCodeSuccessText") + " 250"; }));
  EXPECT_EQ(CodeInfo(), Manager::GetLocalizedValue("enterpromoCodeFailAlreadyUsedText"));
  EXPECT_EQ(SavegameHandler::GetCoins(), 350);
}

TEST_F(SettingsMenuTest, AnUnknownCodeIsInvalidAndTheCoinsStay) {
  testing_api::LocalApiServer server;
  OpenRegistered(server, 100);
  SendCode("NOSUCHCODE");
  ASSERT_TRUE(Await([&] { return !CodeInfo().empty(); }));
  EXPECT_EQ(CodeInfo(), Manager::GetLocalizedValue("enterpromoCodeFailInvalidText"));
  // Guards against a missing translation, which would make both sides of the comparison above
  // equal to the not-found text.
  EXPECT_NE(CodeInfo(), Manager::kNotFound);
  EXPECT_EQ(SavegameHandler::GetCoins(), 100);
  EXPECT_TRUE(menu->sendCodeButton->interactable);
}

TEST_F(SettingsMenuTest, WithoutAServerTheCodeShowsTheConnectionTextAndNothingHangs) {
  Open(NoServer(), {42, "Skyrunner", 100});
  SendCode("WELCOME250");
  ASSERT_TRUE(Await([&] { return !CodeInfo().empty(); }));
  // A refused connection has its own text, distinct from the one for a server that replies with
  // something unreadable, which the next test covers.
  EXPECT_EQ(CodeInfo(), Manager::GetLocalizedValue("checkConnection"));
  EXPECT_FALSE(Waiting());
  EXPECT_TRUE(menu->sendCodeButton->interactable);
  EXPECT_EQ(SavegameHandler::GetCoins(), 100);
}

TEST_F(SettingsMenuTest, TheCodeGoesAsAFormAndAnAnswerThatIsNotUnderstoodGrantsNothing) {
  testing_peer::TestPeer peer;  // answers 200 "ok"
  Open(peer.Url("/any/v2"), {42, "Skyrunner", 100});
  SendCode("A&B C");
  ASSERT_TRUE(Await([&] { return !CodeInfo().empty(); }));
  const auto sent = peer.Last();
  EXPECT_EQ(sent.method, "POST");
  // The path of the base address is kept and the endpoint's name is appended to it.
  EXPECT_EQ(sent.target, "/any/v2/enterpromocode");
  // The ampersand must be escaped as %26, or it would end the code field after the A. The space is
  // sent as %20, not as a plus sign.
  EXPECT_EQ(sent.body, "id=42&code=A%26B%20C");
  EXPECT_EQ(CodeInfo(), Manager::GetLocalizedValue("serverNotAvailable"));
  EXPECT_EQ(SavegameHandler::GetCoins(), 100);
  EXPECT_TRUE(menu->sendCodeButton->interactable);
}

TEST_F(SettingsMenuTest, ClosingThePanelHidesTheWaitingOverlay) {
  Open(NoServer(), {42, "Skyrunner", 100});
  // Raises the overlay by hand, as a request under way would, so that closing the panel has
  // something to hide.
  UiHandler::EnableInternetConnectionUi();
  menu->closeButton->Click();
  EXPECT_FALSE(menu->gameObject().activeSelf());
  EXPECT_FALSE(Waiting());
}

TEST_F(SettingsMenuTest, TheFirstChangeFromTheDefaultNameIsFreeEveryLaterOneCostsAThousand) {
  testing_api::LocalApiServer server;
  OpenRegistered(server, 0);
  // The name check made on opening has to finish first. Its overlay would otherwise satisfy
  // TypeName's first check and its answer could be taken for the one to the typed name.
  ASSERT_TRUE(Await([&] { return !Waiting(); }));
  EXPECT_EQ(menu->changeNameButtonCostText->text, "0");

  TypeName("Skyrunner");
  EXPECT_EQ(NameInfo(), Manager::GetLocalizedValue("usernameIsAvailable"));
  ASSERT_TRUE(SubmitUsable());  // free although the player has no coins
  names->submitNameButton->Click();
  ASSERT_TRUE(Await([&] { return NameInfo() == Manager::GetLocalizedValue("usernameSuccessfullyChanged"); }));
  EXPECT_EQ(SavegameHandler::GetUsername(), "Skyrunner");
  EXPECT_EQ(Saved().Name(), std::optional<std::string>("Skyrunner"));
  EXPECT_EQ(SavegameHandler::GetCoins(), 0);
  // The name is no longer the default one, so the price label moves from 0 to 1000 as soon as the
  // change has succeeded.
  EXPECT_EQ(menu->changeNameButtonCostText->text, "1000");

  TypeName("Cloudhopper");  // free, but 999 coins are not enough
  SavegameHandler::AddCoins(999);
  // A different name is typed so that a new check runs after the coins were added. The name is
  // available, but 999 is one short of 1000, so submit stays off.
  TypeName("Cloudhoppers");
  EXPECT_EQ(NameInfo(), Manager::GetLocalizedValue("usernameIsAvailable"));
  EXPECT_FALSE(SubmitUsable());

  // Brings the balance to exactly 1000. The price itself is enough, and the purchase then leaves 0
  // coins.
  SavegameHandler::AddCoins(1);
  TypeName("Cloudhopper");
  ASSERT_TRUE(SubmitUsable());
  names->submitNameButton->Click();
  ASSERT_TRUE(Await([&] { return SavegameHandler::GetUsername() == "Cloudhopper"; }));
  EXPECT_EQ(SavegameHandler::GetCoins(), 0);
  EXPECT_EQ(menu->changeNameButtonCostText->text, "1000");
}

TEST_F(SettingsMenuTest, RetypingTheCurrentNameDisablesSubmitAndClearsTheInfo) {
  testing_api::LocalApiServer server;
  // With 5000 coins the price can never be what disables submit in this test.
  OpenRegistered(server, 5000);
  const std::string current = SavegameHandler::GetUsername();
  TypeName("Skyrunner");
  // Submit must be usable first, so that finding it disabled afterwards shows a real change of
  // state.
  ASSERT_TRUE(SubmitUsable());
  TypeName(current);
  EXPECT_EQ(NameInfo(), "");
  EXPECT_FALSE(SubmitUsable());
}

TEST_F(SettingsMenuTest, AFailedUploadLeavesNameCoinsAndPriceAlone) {
  testing_api::LocalApiServer server;
  OpenRegistered(server, 5000);
  // Gives the name to a second user in the store, so the server has a reason to refuse both the
  // check and the upload.
  server.Store().SetName(server.Store().CreateUser().id, "Skyrunner");
  TypeName("Skyrunner");  // the other player holds it: the check refuses
  EXPECT_FALSE(SubmitUsable());
  names->SubmitName();  // pressed all the same (as a stale button would)
  // Submit was disabled before the call, so its return to usable, together with the lowered
  // overlay, marks that the upload's answer has been handled.
  ASSERT_TRUE(Await([&] { return !Waiting() && names->submitNameButton->interactable; }));
  EXPECT_NE(SavegameHandler::GetUsername(), "Skyrunner");
  EXPECT_EQ(SavegameHandler::GetCoins(), 5000);
  // The player keeps the default name after the failure, so the first successful change is still
  // free.
  EXPECT_EQ(menu->changeNameButtonCostText->text, "0");
}

TEST_F(SettingsMenuTest, TheCreditsOpenAndCloseAndTheTutorialButtonLoadsTheTutorial) {
  Open(NoServer(), {});
  auto* credits = game->Only<CreditsPanel>();
  ASSERT_NE(credits, nullptr);
  // The lookup also finds a panel that is inactive, which the credits are until their button is
  // pressed.
  EXPECT_FALSE(credits->gameObject().activeSelf());
  menu->showCreditsButton->Click();
  EXPECT_TRUE(credits->gameObject().activeInHierarchy());
  credits->closeButton->Click();
  EXPECT_FALSE(credits->gameObject().activeSelf());

  UiHandler::EnableInternetConnectionUi();  // a request was under way
  menu->showTutorialButton->Click();
  ASSERT_TRUE(game->StepUntilScene("Tutorial"));
  // The open panel went with its scene and left no overlay behind in the next one.
  EXPECT_EQ(game->Find("InternetConnectionUi"), nullptr);
}

TEST_F(SettingsMenuTest, EscapeClosesTheCreditsFirstThenTheSettings) {
  Open(NoServer(), {});
  // Sends a full press, key down and then key up, so the second call counts as a new press and not
  // as a key still held. The frames stepped afterwards let the game act on it.
  const auto escape = [&] {
    for (bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
      engine::EventPump::Deliver(e);
    }
    game->engine->StepFrames(2);
  };
  auto* credits = game->Only<CreditsPanel>();
  ASSERT_NE(credits, nullptr);
  menu->showCreditsButton->Click();
  // One press may close only the topmost panel. Were it handled by both, the settings would vanish
  // together with the credits.
  escape();
  EXPECT_FALSE(credits->gameObject().activeSelf());
  EXPECT_TRUE(menu->gameObject().activeSelf()) << "the credits cover the settings' close button";
  escape();
  EXPECT_FALSE(menu->gameObject().activeSelf());
}

}  // namespace
