// The handler in a running engine: first run, loading, the progress rules, when the
// file is written, and life after the application quits.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FixtureSupport.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "game/persistence/ByteConversions.h"
#include "game/persistence/IOHandler.h"
#include "game/persistence/SavegameHandler.h"

namespace {

namespace fs = std::filesystem;
using namespace TavrelGames::Aerowisp::Data;

// The process id keeps test binaries that run at the same time apart, and the test name separates
// tests within one process. The name comes from the running test, so this works only while one
// runs; the fixture's constructor and destructor count as part of it.
fs::path TestFolder() {
  return fs::temp_directory_path() /
         ("aw-handler-" + std::to_string(::getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
}

class SavegameHandlerTest : public testing::Test {
 protected:
  // The comma expression clears leftovers of an earlier run before the engine is given the path.
  // No handler call is made here, so a test can still prepare the folder before the handler first
  // looks at it.
  SavegameHandlerTest()
      : folder((fs::remove_all(TestFolder()), TestFolder())),
        engine({.dataFolder = folder, .loadProjectSettings = false, .logToFile = false}) {
    engine::Log::SetListener([this](engine::LogLevel level, std::string_view text) {
      if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
  }
  // The body runs before the members are destroyed. Without the reset, an error logged while the
  // engine shuts down would be appended to `errors`, which is destroyed before `engine`.
  ~SavegameHandlerTest() override {
    engine::Log::SetListener({});
    fs::remove_all(folder);
  }

  fs::path File() const { return folder / "aer" / "savegame.xxx"; }
  // Decodes the file itself and bypasses the handler, so tests can tell what was written from what
  // is only live in memory.
  Savegame OnDisk() const {
    return std::get<Savegame>(ByteArrayToObject(aerowisp_test::ReadFileBytes(File().string())));
  }

  // Must stay declared before `engine`, whose initializer reads it.
  fs::path folder;
  engine::Engine engine;
  // Error texts in the order they were logged, so back() is the latest; lower levels are dropped.
  std::vector<std::string> errors;
};

TEST_F(SavegameHandlerTest, ANewInstallationWritesTheDefaultRecordOnCreation) {
  // This first call brings up the handler, and that alone must leave a file: nothing here asks for
  // a save.
  ASSERT_NE(SavegameHandler::Instance(), nullptr);
  ASSERT_TRUE(fs::exists(File()));
  EXPECT_EQ(OnDisk(), Savegame{});
  EXPECT_FALSE(SavegameHandler::IsUserRegistered());
  EXPECT_EQ(SavegameHandler::GetCoins(), 100);
  EXPECT_EQ(SavegameHandler::GetCurrentPlayerLevel(), 0);
}

TEST_F(SavegameHandlerTest, AnExistingFileBecomesTheLiveRecord) {
  // The engine is already running but the handler has not been used, so the file must be in place
  // before the first getter below.
  fs::create_directories(folder / "aer");
  TavrelGames::Utilities::IOHandler::SaveData("aer", "savegame",
                                              aerowisp_test::SavegameFromValues(aerowisp_test::FixtureValues("b-full")), ".xxx");
  EXPECT_EQ(SavegameHandler::GetUserId(), 42);
  EXPECT_TRUE(SavegameHandler::IsUserRegistered());
  EXPECT_EQ(SavegameHandler::GetUsername(), "pilot7");
  // The score is 2^34 + 1; cut to 32 bits it would read 1.
  EXPECT_EQ(SavegameHandler::GetHighscore(2), 17179869185);
  EXPECT_EQ(SavegameHandler::GetCurrentPlayerLevel(), 14);
}

TEST_F(SavegameHandlerTest, IncreasesStopAtTheirMaximum) {
  // Pointers to the handler's static functions let one loop run the same steps for every upgrade.
  struct Upgrade {
    void (*set)(int32_t);
    int32_t (*increase)();
    int32_t (*get)();
    int32_t maximum;
  };
  const Upgrade upgrades[] = {
      {SavegameHandler::SetHealthLevel, SavegameHandler::IncreaseHealthLevel, SavegameHandler::GetCurrentHealthLevel, 100},
      {SavegameHandler::SetInvincibilityLevel, SavegameHandler::IncreaseInvincibilityLevel,
       SavegameHandler::GetCurrentInvincibilityLevel, 100},
      {SavegameHandler::SetDamageLevel, SavegameHandler::IncreaseDamageLevel, SavegameHandler::GetCurrentDamageLevel, 100},
      {SavegameHandler::SetOerheatLevel, SavegameHandler::IncreaseoverheatLevel, SavegameHandler::GetCurrentOverheatLevel, 25}};
  for (const Upgrade& u : upgrades) {
    // One below the maximum: 99 goes to 100 and stays there on the second call; for overheat, 24
    // goes to 25.
    u.set(u.maximum - 1);
    EXPECT_EQ(u.increase(), u.maximum);
    EXPECT_EQ(u.increase(), u.maximum);
    EXPECT_EQ(u.get(), u.maximum);
    u.set(u.maximum + 7);  // Set is unbounded; Increase leaves it
    // The return value is capped while the stored level is not: with 107 stored, the call returns
    // 100 and the getter still gives 107.
    EXPECT_EQ(u.increase(), u.maximum);
    EXPECT_EQ(u.get(), u.maximum + 7);
  }
}

TEST_F(SavegameHandlerTest, CoinsCannotGoBelowZero) {
  // A withdrawal larger than the balance is refused whole, not cut down to what is there; one of
  // exactly the balance passes.
  EXPECT_FALSE(SavegameHandler::RemoveCoins(101));
  EXPECT_EQ(SavegameHandler::GetCoins(), 100);
  EXPECT_TRUE(SavegameHandler::RemoveCoins(100));
  EXPECT_EQ(SavegameHandler::GetCoins(), 0);
  SavegameHandler::AddCoins(25);
  EXPECT_EQ(SavegameHandler::GetCoins(), 25);
}

TEST_F(SavegameHandlerTest, UnlockedLevelsStayUnlockedAndBestScoresStayBest) {
  // Level 3 gets true then false, level 4 false then true: both must end unlocked, whatever the
  // order. Level 5 is only ever given false, and level 6 is never added.
  SavegameHandler::AddLevelToUnlockedList(3, true);
  SavegameHandler::AddLevelToUnlockedList(3, false);
  SavegameHandler::AddLevelToUnlockedList(4, false);
  SavegameHandler::AddLevelToUnlockedList(4, true);
  SavegameHandler::AddLevelToUnlockedList(5, false);
  EXPECT_TRUE(SavegameHandler::GetLevelUnlocked(3));
  EXPECT_TRUE(SavegameHandler::GetLevelUnlocked(4));
  EXPECT_FALSE(SavegameHandler::GetLevelUnlocked(5));
  EXPECT_FALSE(SavegameHandler::GetLevelUnlocked(6));

  // The lower score does not replace the best one but still counts towards the total: 80 + 50 =
  // 130.
  SavegameHandler::SetHighscore(1, 80);
  SavegameHandler::SetHighscore(1, 50);
  EXPECT_EQ(SavegameHandler::GetHighscore(1), 80);
  EXPECT_EQ(SavegameHandler::GetTotalScore(), 130);
  EXPECT_EQ(SavegameHandler::GetHighscore(2), 0);
  EXPECT_FALSE(SavegameHandler::HighscoreIsAvailable(2));
  EXPECT_FALSE(SavegameHandler::IsHighscoreUploaded(1));
  SavegameHandler::SetHighscoreUploaded(1, true);
  EXPECT_TRUE(SavegameHandler::IsHighscoreUploaded(1));

  EXPECT_FALSE(SavegameHandler::GetHighscoreObject(2).has_value());
  // Set before the score object is fetched, because its text carries the user id.
  SavegameHandler::SetUserId(9);
  const auto score = SavegameHandler::GetHighscoreObject(1);
  ASSERT_TRUE(score.has_value());
  EXPECT_EQ(score->ToString(), "ID: 9, highscore: 80, levelid: 1");
  // Reading a missing level never adds an entry.
  EXPECT_EQ(SavegameHandler::GetSavegame()->highscore.Size(), 1u);
  // Levels 3, 4 and 5; asking for level 6 above added nothing.
  EXPECT_EQ(SavegameHandler::GetSavegame()->levelUnlocked.Size(), 3u);
}

TEST_F(SavegameHandlerTest, OnlySaveAndSetWriteTheFile) {
  // The first call also creates the default file, which is why the disk still reads 100 while the
  // live record holds 150.
  SavegameHandler::AddCoins(50);
  SavegameHandler::KilledEnemies(3);
  EXPECT_EQ(OnDisk().Currency(), 100);
  SavegameHandler::SaveSavegame();
  EXPECT_EQ(OnDisk().Currency(), 150);
  EXPECT_EQ(OnDisk().TotalEnemiesKilled(), 3);

  Savegame restored;
  restored.SetId(77);
  restored.SetDownloadCode(std::string("XY"));
  // Writes at once: the file is compared below with no SaveSavegame in between.
  SavegameHandler::SetSavegame(restored);
  EXPECT_EQ(OnDisk(), restored);
  EXPECT_EQ(SavegameHandler::GetDownloadCode(), "XY");
  SavegameHandler::GetSavegame()->SetCurrency(1);  // the live record itself, not a copy
  EXPECT_EQ(SavegameHandler::GetCoins(), 1);
}

// A watched run plays on another player's progress: whatever it changes and saves
// (an escape reaching its exit saves the result) must not reach the player's own.
TEST_F(SavegameHandlerTest, AStandInIsLiveUntilItEndsAndNothingIsWrittenMeanwhile) {
  SavegameHandler::AddCoins(50);
  SavegameHandler::SaveSavegame();
  const std::vector<std::uint8_t> onDisk = aerowisp_test::ReadFileBytes(File().string());
  SavegameHandler::AddCoins(7);  // not saved yet: the player's record in memory differs from the file
  // A copy, not the pointer, so later changes to the live record cannot reach it. It holds 157
  // coins against 150 in the file, which makes the two distinguishable afterwards.
  const Savegame own = *SavegameHandler::GetSavegame();
  const std::size_t errorsBefore = errors.size();

  Savegame standIn;
  standIn.SetHealthLevel(4);
  SavegameHandler::BeginStandIn(standIn);
  EXPECT_TRUE(SavegameHandler::HasStandIn());
  EXPECT_EQ(SavegameHandler::GetCurrentHealthLevel(), 4);
  SavegameHandler::AddCoins(900);
  SavegameHandler::SetHighscore(1, 5000);
  EXPECT_TRUE(SavegameHandler::SaveSavegame()) << "nothing to save is no failure";
  EXPECT_EQ(aerowisp_test::ReadFileBytes(File().string()), onDisk);
  EXPECT_EQ(errors.size(), errorsBefore);

  SavegameHandler::EndStandIn();
  EXPECT_FALSE(SavegameHandler::HasStandIn());
  EXPECT_EQ(*SavegameHandler::GetSavegame(), own);
  SavegameHandler::SaveSavegame();
  EXPECT_EQ(OnDisk(), own);
}

TEST_F(SavegameHandlerTest, AfterQuittingReadsGiveDefaultsAndNothingIsWritten) {
  SavegameHandler::AddCoins(5);
  SavegameHandler::SaveSavegame();
  engine::Destroy(SavegameHandler::Instance());
  // Steps a frame after Destroy, before checking that the handler is gone.
  engine.StepFrame(1.0f / 30);
  EXPECT_EQ(SavegameHandler::GetSavegame(), nullptr);
  // The default of a fresh record, not the 105 saved before; the calls below must not bring the
  // handler back either.
  EXPECT_EQ(SavegameHandler::GetCoins(), 100);
  SavegameHandler::AddCoins(1000);
  SavegameHandler::SaveSavegame();
  EXPECT_EQ(OnDisk().Currency(), 105);
}

TEST_F(SavegameHandlerTest, AFolderThatCannotBeUsedIsNeverOverwritten) {
  fs::create_directories(folder);
  // A plain file named like the folder makes the savegame path unusable, which differs from a
  // missing savegame. It has to be there before the first handler call.
  std::ofstream(folder / "aer") << "a file where the folder should be";
  EXPECT_EQ(SavegameHandler::GetCoins(), 100);
  ASSERT_FALSE(errors.empty());
  SavegameHandler::SaveSavegame();
  EXPECT_TRUE(fs::is_regular_file(folder / "aer"));
  // The failed load blocks later saves, so the default record in memory never replaces what is on
  // disk.
  EXPECT_EQ(errors.back(), "Savegame not saved: the savegame file could not be loaded.");
}

}  // namespace
