// The start scene's transfer-code panel: a code the server knows restores its
// savegame and opens the main menu; an answer that holds no savegame changes
// nothing and says why; one request at a time; the error texts in the game's language.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "StartUpGame.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiText.h"
#include "game/api/ReedemCodeUI.h"
#include "game/persistence/ByteConversions.h"
#include "game/persistence/SavegameAsString.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/StartUp.h"
#include "game/ui/shop/CurrencyDisplay.h"
#include "tests/api/LocalApiServer.h"
#include "tests/net/TestPeer.h"
#include "tests/persistence/HostileSavegames.h"
#include "tools/api-server/TransferAnswer.h"

using aw_startup_test::FreshDataFolder;
using aw_startup_test::SavegameFile;
using aw_startup_test::StartUpGame;
using TavrelGames::API::RawDataUploaderSettings;
using TavrelGames::API::RedeemCode::ReedemCodeUI;
using TavrelGames::Aerowisp::Data::Savegame;
using TavrelGames::Aerowisp::Data::SavegameAsString;
using TavrelGames::Aerowisp::Data::SavegameHandler;
namespace data = TavrelGames::Aerowisp::Data;

namespace {

// Drives the transfer-code panel of a headless game through its own input field and button, and
// judges the outcome by the current scene, the panel's text, the savegame in memory and the file
// on disk. The fixture's Open starts a game in the start scene and finds the panel, so it comes
// before Redeem, AwaitAnswer and UseEndpoint. Answers come from a local server, a test peer or a
// direct call. FileBytes reads a whole file and gives an empty vector for one that cannot be
// opened.
std::vector<std::uint8_t> FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The numbers differ from those of a new installation, which has 100 coins, so a restore that did
// nothing cannot pass for one that worked.
Savegame Transferred() {
  Savegame s;  // never played the tutorial and has no id: the restore alone decides where it goes
  s.SetCurrency(4321);
  s.SetTotalCollectedScore(98765);
  s.levelUnlocked.Set(1, true);
  s.levelUnlocked.Set(2, true);
  s.highscore.Set(1, 5000);
  return s;
}

// Half the length keeps a correct beginning and loses the end, so the reader gets some way before
// it runs out of bytes.
std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes) {
  bytes.resize(bytes.size() / 2);
  return bytes;
}

class TransferCodeTest : public ::testing::Test {
 protected:
  void Open(const std::string& apiBase) {
    game = std::make_unique<StartUpGame>(dataFolder, apiBase);
    game->Start("Start");
    // Added after the start scene is up, so `loaded` lists just the scenes that follow it. An
    // empty list then means that the game never left the start scene.
    game->engine->scenes().AddSceneLoadedListener([this](const engine::SceneInfo& s) { loaded.push_back(s.name); });
    panel = game->Only<ReedemCodeUI>();
    ASSERT_NE(panel, nullptr);
    game->Get<engine::UiButton>("Restore Savegame Button")->Click();
    ASSERT_TRUE(panel->myPanel->activeInHierarchy()) << "the start scene's button opens the panel";
  }
  // No frame is stepped between the clicks, so with `presses` above 1 they all arrive before an
  // answer can be handled.
  void Redeem(const std::string& code, int presses = 1) {
    panel->inputField->SetText(code);
    for (int i = 0; i < presses; ++i) panel->reedemCodeButton->Click();
  }
  // Steps the game until the panel drops its busy flag, and gives false if the limit runs out
  // first. Callers assert the result, because the info text means nothing before that.
  bool AwaitAnswer() {
    return game->StepUntil([&] { return !panel->currentlyCheckingCode; });
  }
  std::string InfoText() const { return panel->infoText->text; }
  // Swaps in settings with another path, which the uploader appends to the base URL. It changes
  // the panel of the current game, so it must be repeated after each Open.
  void UseEndpoint(const std::string& path) {
    auto settings = std::make_shared<RawDataUploaderSettings>();
    settings->apiPath = path;
    panel->dataUploader->setting = {.path = "", .asset = settings};
  }

  std::filesystem::path dataFolder = FreshDataFolder("aw-transfer");
  std::unique_ptr<StartUpGame> game;
  ReedemCodeUI* panel = nullptr;
  std::vector<std::string> loaded;
};

TEST_F(TransferCodeTest, AKnownCodeRestoresTheSavegameAndOpensTheMainMenuWithItsCoins) {
  testing_api::LocalApiServer server;
  // The record is first serialised as a savegame file and then wrapped as the server's answer, the
  // two layers that the restore has to undo.
  server.Store().AddTransferCode("ABC-123", apiserver::TransferAnswerFromFile(data::ObjectToByteArray(Transferred())));
  Open(server.BaseUrl());
  Redeem("ABC-123");
  ASSERT_TRUE(game->StepUntilScene("MainMenu"));
  EXPECT_EQ(loaded, std::vector<std::string>{"MainMenu"}) << "never the tutorial";
  EXPECT_EQ(SavegameHandler::GetCoins(), 4321);
  EXPECT_TRUE(SavegameHandler::GetLevelUnlocked(2));
  EXPECT_EQ(SavegameHandler::GetHighscore(1), 5000);
  // Reading the file back shows that the restore was saved and does not live in memory alone.
  const auto onDisk = data::ByteArrayToObject(FileBytes(SavegameFile(dataFolder)));
  ASSERT_TRUE(std::holds_alternative<Savegame>(onDisk));
  // The file holds the restored record; the menu has since marked the tutorial as
  // played and listed its levels, which is not the restore's doing.
  const Savegame& disk = std::get<Savegame>(onDisk);
  EXPECT_EQ(disk.Currency(), 4321);
  EXPECT_EQ(disk.TotalCollectedScore(), 98765);
  EXPECT_EQ(disk.highscore, Transferred().highscore);
  ASSERT_NE(disk.levelUnlocked.Find(2), nullptr);
  EXPECT_TRUE(*disk.levelUnlocked.Find(2));
  game->engine->StepFrames(2);
  auto* coins = game->Only<TavrelGames::Aerowisp::UI::CurrencyDisplay>();
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->amountText->text, "4321");
  // Long after the logo time the player is still in the menu.
  game->StepSeconds(10);
  EXPECT_EQ(game->Scene(), "MainMenu");
}

// A transferred record gets what a file gets: numbers at the ends of their range
// and tens of thousands of levels open the main menu and run it (the sanitizer
// build stops at any undefined arithmetic).
TEST_F(TransferCodeTest, AHostileTransferredRecordRunsTheMainMenuLikeAFileDoes) {
  testing_api::LocalApiServer server;
  const auto records = aw_test::HostileSavegames();
  for (std::size_t i = 0; i < records.size(); ++i)
    server.Store().AddTransferCode("HOSTILE-" + std::to_string(i),
                                   apiserver::TransferAnswerFromFile(data::ObjectToByteArray(records[i].record())));
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(records[i].name);
    // The old game has to go before Open makes the next one. In a plain assignment the new game
    // would set the base URL first, and the old one's destructor would then clear it.
    game.reset();
    // Each record meets a new installation, not the savegame that the record before it left
    // behind.
    std::filesystem::remove_all(dataFolder);
    Open(server.BaseUrl());
    Redeem("HOSTILE-" + std::to_string(i));
    ASSERT_TRUE(game->StepUntilScene("MainMenu"));
    game->engine->StepFrames(60);
    EXPECT_EQ(SavegameHandler::GetCoins(), records[i].record().Currency());
    EXPECT_EQ(game->Scene(), "MainMenu");
  }
}

// Calls the two handlers directly, one after the other, so the late answer arrives at the same
// point in each run and does not depend on network timing.
TEST_F(TransferCodeTest, AnIdAnswerArrivingAfterARestoreChangesNothing) {
  testing_peer::TestPeer peer;
  Open(peer.Url("/any/v2"));
  auto* startUp = game->Only<TavrelGames::Aerowisp::StartUp>();
  ASSERT_NE(startUp, nullptr);
  Savegame restored = Transferred();
  restored.SetId(42);
  startUp->DoOnVaildCodeEntered(data::ObjectToByteArray(SavegameAsString(restored)));
  const std::string id = R"({"id":7,"name":"Aerowisp7"})";
  startUp->GetIdSuccess({id.begin(), id.end()});  // a request of the logo's end still under way
  ASSERT_TRUE(game->StepUntilScene("MainMenu"));
  game->engine->StepFrames(30);
  EXPECT_EQ(loaded, std::vector<std::string>{"MainMenu"});
  // The late answer carries id 7 and a name. The restored 42 and the empty name must both survive
  // it.
  EXPECT_EQ(SavegameHandler::GetUserId(), 42);
  EXPECT_EQ(SavegameHandler::GetUsername(), "");
}

TEST_F(TransferCodeTest, AnAnswerWithoutASavegameChangesNothingAndSaysWhy) {
  testing_api::LocalApiServer server;
  SavegameAsString notBase64;
  notBase64.savegameasstring = "this is not base 64!";
  // Each answer fails at a later stage or in another way: no stream at all, a valid stream of the
  // wrong type, the right type with unusable text, and a correct stream that ends too early.
  const std::pair<const char*, std::vector<std::uint8_t>> answers[] = {
      {"not a stream", {0x00, 0x01, 0x02, 0x03}},
      {"a bare savegame, not wrapped", data::ObjectToByteArray(Transferred())},
      {"a wrapper whose text is not Base64", data::ObjectToByteArray(notBase64)},
      {"a wrapper stream cut short", Truncated(apiserver::TransferAnswerFromFile(data::ObjectToByteArray(Transferred())))},
  };
  for (std::size_t i = 0; i < std::size(answers); ++i)
    server.Store().AddTransferCode("BAD-" + std::to_string(i), answers[i].second);
  Open(server.BaseUrl());
  ASSERT_EQ(SavegameHandler::GetCoins(), 100);  // a new installation: the default record is on disk
  const auto before = FileBytes(SavegameFile(dataFolder));
  // Two unreadable files would both read as empty and compare equal, so the check below needs real
  // bytes to start from.
  ASSERT_FALSE(before.empty());
  for (std::size_t i = 0; i < std::size(answers); ++i) {
    SCOPED_TRACE(answers[i].first);
    Redeem("BAD-" + std::to_string(i));
    ASSERT_TRUE(AwaitAnswer());
    // A few more frames give a scene change that was wrongly asked for the time to show.
    game->engine->StepFrames(3);
    EXPECT_EQ(game->Scene(), "Start");
    EXPECT_EQ(InfoText(), "The savegame of this code could not be read");
    EXPECT_EQ(SavegameHandler::GetCoins(), 100);
    EXPECT_EQ(FileBytes(SavegameFile(dataFolder)), before) << "the file is untouched";
  }
  EXPECT_TRUE(loaded.empty());
}

TEST_F(TransferCodeTest, PressesWhileARequestIsInFlightSendNothingMore) {
  testing_peer::TestPeer peer;
  Open(peer.Url("/any/v2"));
  // Three clicks on an empty input: the first starts the request, and the other two must be
  // dropped while it is in flight, which leaves one request at the peer.
  Redeem("", 3);
  ASSERT_TRUE(AwaitAnswer());
  ASSERT_EQ(peer.Seen().size(), 1u);
  EXPECT_EQ(peer.Last().target, "/any/v2/redeemcode");
  EXPECT_EQ(peer.Last().body, R"({"code":""})") << "an empty input is sent as it is";
  EXPECT_EQ(peer.Last().headers.count("Authorization"), 0u) << "the shipped settings send no credentials";
  Redeem("X-1");
  ASSERT_TRUE(AwaitAnswer());
  EXPECT_EQ(peer.Seen().size(), 2u) << "the next press after the answer sends again";
}

// The texts come from the language table of the game's language.
TEST_F(TransferCodeTest, FailuresShowTheirTextsInTheGamesLanguage) {
  struct Texts {
    const char* language;
    const char* invalid;
    const char* unknown;
    const char* server;
    const char* network;
  } languages[] = {
      {"en", "Code is not valid", "Unknown error", "Servers are currently not available, please try again later",
       "Please check your internet connection and try again"},
      {"de", "Der Code ist ungültig", "Unbekannter Fehler",
       "Die Server sind gerade nicht erreichbar, bitte versuche es später noch einmal",
       "Bitte überprüfe deine Internetverbindung und versuche es erneut"},
  };
  // The destructor resets the language even when an ASSERT leaves the test early, so later tests
  // in the same process do not inherit German.
  struct DeviceLanguage {
    ~DeviceLanguage() { engine::Platform::SetSystemLanguage(""); }
  } restore;
  for (const Texts& texts : languages) {
    SCOPED_TRACE(texts.language);
    engine::Platform::SetSystemLanguage(texts.language);
    testing_peer::TestPeer peer;
    // The base ends in /status and the endpoint is the number, so the first case asks for
    // /status/400 and the peer's answer stands for that failure.
    Open(peer.Url("/status"));
    const std::pair<const char*, const char*> cases[] = {
        {"400", texts.invalid}, {"401", texts.unknown}, {"500", texts.server}};
    for (auto [status, expected] : cases) {
      SCOPED_TRACE(status);
      UseEndpoint(status);
      Redeem("ABC");
      ASSERT_TRUE(AwaitAnswer());
      EXPECT_EQ(InfoText(), expected);
      EXPECT_EQ(game->Scene(), "Start");
    }
    // The base URL now points to a port where nothing listens, so the request gets no HTTP status
    // at all and must end in the network text.
    TavrelGames::API::BaseApiCaller::SetBaseUrl("http://127.0.0.1:" + std::to_string(testing_peer::UnusedPort()) +
                                                "/v2");
    UseEndpoint("redeemcode");
    Redeem("ABC");
    ASSERT_TRUE(AwaitAnswer());
    EXPECT_EQ(InfoText(), texts.network);
    // Ends this game before the next round's Open, for otherwise its destructor would clear the
    // base URL that the new game has just set.
    game.reset();
  }
}

TEST(ReedemCodeUIText, EveryErrorHasItsText) {
  using TavrelGames::API::TavrelApiError;
  // A number cast to the enum stands for an error without a text of its own, which must still give
  // a readable message.
  EXPECT_EQ(ReedemCodeUI::GetErrorText(static_cast<TavrelApiError>(9)), "Unknown error");
  EXPECT_EQ(ReedemCodeUI::GetErrorText(TavrelApiError::NETWORKERROR),
            "Please check your internet connection and try again");
}

}  // namespace
