// Savegame reads that fail for reasons that are not the file's (no file
// descriptor left, a pipe or a folder under its name) leave it where it is; only
// bytes that do not decode are set aside, a backup that decodes never is, and
// set-aside files do not pile up.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include "StorageFaultFixture.h"
#include "StorageFaults.h"
#include "game/persistence/SavegameHandler.h"

namespace {

using namespace aw_storage_test;
using TavrelGames::Aerowisp::Data::SavegameHandler;
using aw_test::WriteFault;

struct ReadFault {
  const char* name;
  // Puts something at the savegame path (over a good file) and returns a guard that ends the fault.
  std::function<std::shared_ptr<void>(const fs::path& file)> arm;
  const char* reason;  // part of the error the load reports
  bool usesUpDescriptors = false;
  friend void PrintTo(const ReadFault& f, std::ostream* os) { *os << f.name; }
};

class ReadFaultTest : public StorageFaultTest, public testing::WithParamInterface<ReadFault> {};

TEST_P(ReadFaultTest, TheFileIsLeftWhereItIsAndTheLoadFailsWithoutHanging) {
  if (GetParam().usesUpDescriptors && !aw_test::canUseUpDescriptors) GTEST_SKIP() << aw_test::descriptorFaultSkipped;
  Load();
  Save(WithCoins(139));
  Save(WithCoins(140));
  const auto backupBefore = Bytes(Backup());
  std::shared_ptr<void> fault = GetParam().arm(File());
  struct stat before {};
  ASSERT_EQ(::lstat(File().c_str(), &before), 0);

  auto load = std::async(std::launch::async, [this] { return Load(); });
  if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // Release a reader stuck on a pipe, so that the test ends.
    ::close(::open(File().c_str(), O_WRONLY | O_NONBLOCK));
    FAIL() << "the load hangs";
  }
  try {
    load.get();
    ADD_FAILURE() << "a file that cannot be read now is not a missing file";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().reason), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find(File().string()), std::string::npos) << error.what();
  }
  fault.reset();

  struct stat after {};
  ASSERT_EQ(::lstat(File().c_str(), &after), 0) << "still there";
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(Bytes(Backup()), backupBefore) << "the backup is not touched either";
  EXPECT_TRUE(SetAside().empty());
}

INSTANTIATE_TEST_SUITE_P(
    StorageFaults, ReadFaultTest,
    testing::Values(
        ReadFault{"TooManyOpenFiles",
                  [](const fs::path&) -> std::shared_ptr<void> { return std::make_shared<aw_test::NoFreeFileDescriptors>(); },
                  "Too many open files", true},
        ReadFault{"NamedPipe",
                  [](const fs::path& file) -> std::shared_ptr<void> {
                    fs::remove(file);
                    ::mkfifo(file.c_str(), 0600);
                    return nullptr;
                  },
                  "not a regular file"},
        ReadFault{"Directory",
                  [](const fs::path& file) -> std::shared_ptr<void> {
                    fs::remove(file);
                    fs::create_directory(file);
                    return nullptr;
                  },
                  "not a regular file"}),
    [](const testing::TestParamInfo<ReadFault>& info) { return info.param.name; });

TEST_F(StorageFaultTest, ADecodedBackupIsKeptWhenTheRestoredFileCannotBeWritten) {
  Load();
  Save(WithCoins(139));
  Save(WithCoins(150));
  auto torn = Bytes(File());
  torn.resize(torn.size() / 2);
  WriteBytes(File(), torn);
  const auto backup = Bytes(Backup());
  {
    aw_test::ArmedWriteFault full(WriteFault::DiskFull, File());
    EXPECT_EQ(Load().Currency(), 139);
  }
  EXPECT_TRUE(ErrorStarts("Restored savegame " + File().string() + " could not be written", aw_test::FaultReason(WriteFault::DiskFull)));
  EXPECT_EQ(Bytes(Backup()), backup);
  ASSERT_EQ(SetAside().size(), 1u) << "only the torn file";
  EXPECT_EQ(Bytes(SetAside()[0]), torn);

  // Space again: the next start still finds the backup's 139 coins, and writes them back.
  EXPECT_EQ(Load().Currency(), 139);
  EXPECT_EQ(Bytes(File()), backup);
}

TEST_F(StorageFaultTest, OnlyTheNewestSetAsideFilesAreKept) {
  Load();
  for (uint8_t start = 1; start <= 5; ++start) {
    WriteBytes(File(), {start, start, start});
    EXPECT_EQ(Load(), Savegame{});
  }
  const auto kept = SetAside();
  ASSERT_EQ(kept.size(), 3u);
  for (uint8_t i = 0; i < 3; ++i) EXPECT_EQ(Bytes(kept[i]), std::vector<uint8_t>(3, uint8_t(3 + i)));
}

TEST_F(HandlerFaultTest, AFileThatCannotBeReadNowIsNeitherReplacedNorSetAsideAndIsReadNextStart) {
  if (!aw_test::canUseUpDescriptors) GTEST_SKIP() << aw_test::descriptorFaultSkipped;
  Load();
  Save(WithCoins(139));
  const auto good = Bytes(File());
  Start();
  {
    aw_test::NoFreeFileDescriptors none;
    EXPECT_EQ(SavegameHandler::GetCoins(), 100) << "a fresh record for this session";
  }
  EXPECT_TRUE(ErrorStarts("Savegame could not be loaded, progress will not be saved: ", "Too many open files"));
  SavegameHandler::AddCoins(5);
  EXPECT_FALSE(SavegameHandler::SaveSavegame());
  EXPECT_EQ(errors.back(), "Savegame not saved: the savegame file could not be loaded.");
  EXPECT_EQ(Bytes(File()), good);
  EXPECT_TRUE(SetAside().empty());

  engine.reset();
  Start();
  EXPECT_EQ(SavegameHandler::GetCoins(), 139);
}

}  // namespace
