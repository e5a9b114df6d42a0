// File storage: the first run, a missing folder, backups and unreadable files, JSON files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "StorageFaultFixture.h"
#include "engine/core/Log.h"
#include "game/persistence/IOHandler.h"

namespace {

namespace fs = std::filesystem;
using TavrelGames::Aerowisp::Data::Savegame;
using TavrelGames::Aerowisp::Data::SavegameAsString;
using TavrelGames::Aerowisp::Data::ObjectToByteArray;
using TavrelGames::Utilities::IOHandler;

// JsonFields pairs each key with its member. The order of the pairs matters, as a test below
// compares the written text and expects volume before language.
struct Settings {
  int volume = 5;
  std::string language = "en";
  bool operator==(const Settings&) const = default;
  static constexpr auto JsonFields() {
    return std::tuple{engine::JsonField("volume", &Settings::volume), engine::JsonField("language", &Settings::language)};
  }
};

using IOHandlerTest = aw_storage_test::StorageFaultTest;
using aw_storage_test::WithCoins;
using aw_storage_test::WriteBytes;

// The first Load() finds no file, returns the default and also stores it. After a save the stored
// record wins over the default, hence 7.
TEST_F(IOHandlerTest, FirstRunCreatesTheFolderAndStoresTheDefaultRecord) {
  Savegame fallback = WithCoins(100);
  EXPECT_EQ(Load(), fallback);
  EXPECT_TRUE(Logged(engine::LogLevel::Info, "SaveData create Folder: " + (root / "aer").string()));
  EXPECT_TRUE(Logged(engine::LogLevel::Info, "Directory to save data exists."));
  ASSERT_TRUE(fs::exists(File()));
  Save(WithCoins(7));
  EXPECT_EQ(Load().Currency(), 7);
}

// Load() creates the folder, which is then removed, so this shows that a save does not create it
// again. Clearing the lines leaves only messages of this save to be matched.
TEST_F(IOHandlerTest, SaveIntoAMissingFolderWritesNothing) {
  Load();
  fs::remove_all(root / "aer");
  lines.clear();
  Save(WithCoins(7));
  EXPECT_TRUE(Logged(engine::LogLevel::Info, "Directory to save data NOT exists."));
  EXPECT_FALSE(fs::exists(root / "aer"));
}

// The first save moves the default record to the backup, the second replaces that backup with the
// record of 1 coin. Only one earlier generation is kept, and no temporary file remains.
TEST_F(IOHandlerTest, EachSaveKeepsThePreviousFileAsBackup) {
  Load();
  Save(WithCoins(1));
  Save(WithCoins(2));
  EXPECT_EQ(aerowisp_test::ReadFileBytes(File().string()), ObjectToByteArray(WithCoins(2)));
  EXPECT_EQ(aerowisp_test::ReadFileBytes(Backup().string()), ObjectToByteArray(WithCoins(1)));
  EXPECT_FALSE(fs::exists(File().string() + ".tmp"));
}

TEST_F(IOHandlerTest, AnUnreadableFileIsSetAsideAndTheBackupIsUsed) {
  // Unreadable in three ways: torn, garbage, and a stream of the other record class.
  const std::vector<std::vector<uint8_t>> damaged{
      [] { auto b = ObjectToByteArray(WithCoins(2)); b.resize(b.size() / 2); return b; }(),
      {'n', 'o', 'p', 'e'},
      ObjectToByteArray(SavegameAsString(WithCoins(2)))};
  for (const auto& bytes : damaged) {
    // Each round starts from an empty folder; a file set aside in the round before would spoil the
    // count of one below.
    fs::remove_all(root / "aer");
    Load();
    Save(WithCoins(1));
    Save(WithCoins(2));
    // Only the main file is damaged. It held 2 coins and the backup 1, so loading 1 shows which of
    // them was used.
    WriteBytes(File(), bytes);
    lines.clear();
    EXPECT_EQ(Load().Currency(), 1);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "Savegame file " + File().string() + " cannot be read"));
    ASSERT_EQ(SetAside().size(), 1u);
    EXPECT_EQ(aerowisp_test::ReadFileBytes(SetAside()[0].string()), bytes);
    EXPECT_EQ(Load().Currency(), 1) << "the restored file is read next time";
  }
}

// Both files are damaged, so both are set aside, which makes two, and the load falls back to a
// default-built record instead of failing.
TEST_F(IOHandlerTest, WhenNothingIsReadableEverythingIsKeptAndTheDefaultStarts) {
  Load();
  Save(WithCoins(1));
  Save(WithCoins(2));
  WriteBytes(File(), {1, 2, 3});
  WriteBytes(Backup(), {4, 5, 6});
  EXPECT_EQ(Load(), Savegame{});
  EXPECT_EQ(SetAside().size(), 2u);
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "No readable savegame is left"));
}

// In the state between the two renames the backup exists but the main file does not. Treating that
// as a first run would lose the player's record. The second load shows that the first left the
// storage in a readable state.
TEST_F(IOHandlerTest, AMissingFileWithABackupIsRestoredNotReplacedByDefaults) {
  Load();
  Save(WithCoins(1));
  Save(WithCoins(2));
  fs::remove(File());  // a crash between the two renames of a save
  EXPECT_EQ(Load().Currency(), 1);
  EXPECT_EQ(Load().Currency(), 1);
}

// The first delete comes before anything is stored and must pass quietly. The backup has to go as
// well: a load that finds only a backup restores it, so the deleted 3 coins would come back.
TEST_F(IOHandlerTest, DeleteRemovesTheFileAndItsBackupAndIgnoresMissingOnes) {
  IOHandler::DeleteData("aer", "savegame");
  Load();
  Save(WithCoins(3));
  IOHandler::DeleteData("aer", "savegame");
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_FALSE(fs::exists(Backup()));
  EXPECT_EQ(Load(), Savegame{});
}

TEST_F(IOHandlerTest, JsonFilesAndTexts) {
  // A missing file reads as an empty text, not as an error.
  EXPECT_EQ(IOHandler::LoadJson("cfg", "settings"), "");
  IOHandler::SaveJson("cfg", "settings", Settings{9, "de"});
  EXPECT_EQ(IOHandler::LoadJson("cfg", "settings"), "{\"volume\":9,\"language\":\"de\"}");
  IOHandler::SaveJson("cfg", "settings", Settings{});
  EXPECT_EQ(IOHandler::GetObjectFromJson<Settings>(IOHandler::LoadJson("cfg", "settings")), Settings{});
  // A key that is absent keeps the member's initial value, here volume 5, and an unknown key such
  // as "extra" is ignored. Text that is not complete JSON throws, as the next line checks.
  EXPECT_EQ(IOHandler::GetObjectFromJson<Settings>("{\"language\":\"de\",\"extra\":1}"), (Settings{5, "de"}));
  EXPECT_ANY_THROW(IOHandler::GetObjectFromJson<Settings>("{"));
}

TEST_F(IOHandlerTest, PackagedTextResources) {
  engine::Platform::SetResourceFolder(root / "res");
  fs::create_directories(root / "res" / "languages");
  // The temporary stream closes at the end of the statement, so the text is in the file before it
  // is loaded. The loader adds the .json ending itself.
  std::ofstream(root / "res" / "languages" / "english.json") << "{\"items\":[]}";
  EXPECT_EQ(IOHandler::LoadJsonResourceTextFile("languages", "english"), "{\"items\":[]}");
  EXPECT_EQ(IOHandler::LoadJsonResourceTextFile("languages", "klingon"), "");
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "File not found in Resources"));
  // The resource folder is set for the whole program, so it is cleared before later tests run.
  engine::Platform::SetResourceFolder({});
}

}  // namespace
