// Savegame writes that fail for reasons that are not the record's (a full disk,
// no file descriptor left, something in the way of the temporary file): the
// handler logs the reason, keeps the file, its backup and the live record, tells
// its listeners, and the next save tries again.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "StorageFaultFixture.h"
#include "StorageFaults.h"
#include "engine/platform/Platform.h"
#include "game/persistence/SavegameHandler.h"

namespace {

using namespace aw_storage_test;
using TavrelGames::Aerowisp::Data::SavegameHandler;
using aw_test::WriteFault;

class WriteFaultTest : public HandlerFaultTest, public testing::WithParamInterface<WriteFault> {};

TEST_P(WriteFaultTest, AFailedSaveKeepsTheFilesAndTheProgressAndTheNextSaveTriesAgain) {
  if (GetParam() == WriteFault::TooManyOpenFiles && !aw_test::canUseUpDescriptors)
    GTEST_SKIP() << aw_test::descriptorFaultSkipped;
  Start();
  SavegameHandler::AddCoins(1);
  SavegameHandler::SaveSavegame();
  const auto file = Bytes(File());
  const auto backup = Bytes(Backup());
  int told = 0;
  SavegameHandler::AddDoOnSaveFailedDelegate(this, [&told] { ++told; });

  SavegameHandler::AddCoins(38);
  {
    aw_test::ArmedWriteFault fault(GetParam(), File());
    bool saved = true;
    EXPECT_NO_THROW(saved = SavegameHandler::SaveSavegame());
    EXPECT_FALSE(saved);
  }
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(ErrorStarts("Savegame not saved, progress is kept until the next save: ", aw_test::FaultReason(GetParam())));
  EXPECT_EQ(Bytes(File()), file);
  EXPECT_EQ(Bytes(Backup()), backup);
  EXPECT_EQ(SavegameHandler::GetCoins(), 139);

  EXPECT_TRUE(SavegameHandler::SaveSavegame());
  EXPECT_EQ(OnDisk().Currency(), 139);
  EXPECT_EQ(Bytes(Backup()), file);
  EXPECT_EQ(told, 1);
}

INSTANTIATE_TEST_SUITE_P(StorageFaults, WriteFaultTest,
                         testing::Values(WriteFault::DiskFull, WriteFault::DirectoryAtTemporaryPath,
                                         WriteFault::TooManyOpenFiles),
                         [](const testing::TestParamInfo<WriteFault>& info) { return aw_test::FaultName(info.param); });

TEST_F(HandlerFaultTest, ANewInstallationThatCannotWriteYetStillSavesLater) {
  Start();
  {
    aw_test::ArmedWriteFault fault(WriteFault::DirectoryAtTemporaryPath, File());
    EXPECT_EQ(SavegameHandler::GetCoins(), 100);
    EXPECT_TRUE(ErrorStarts("New record " + File().string() + " could not be stored", "Is a directory"));
    EXPECT_FALSE(fs::exists(File()));
    SavegameHandler::AddCoins(5);
    EXPECT_FALSE(SavegameHandler::SaveSavegame());
  }
  EXPECT_TRUE(SavegameHandler::SaveSavegame());
  EXPECT_EQ(OnDisk().Currency(), 105);
}

// Where the platform keeps files in memory (a browser tab), a save counts once the
// platform has stored the folder; that store may fail later, after the write.
TEST_F(HandlerFaultTest, AStoreThatFailsAfterTheWriteGetsTheNoticeOfAFailedSave) {
  Start();
  struct PlatformStoreBack {
    ~PlatformStoreBack() { engine::Platform::SetDataFolderStore({}); }
  } platformStoreBack;
  std::vector<std::function<void(bool)>> stores;
  engine::Platform::SetDataFolderStore([&stores](std::function<void(bool)> done) { stores.push_back(std::move(done)); });
  int told = 0;
  SavegameHandler::AddDoOnSaveFailedDelegate(this, [&told] { ++told; });

  SavegameHandler::AddCoins(7);
  EXPECT_TRUE(SavegameHandler::SaveSavegame());
  EXPECT_TRUE(SavegameHandler::SaveSavegame());
  ASSERT_EQ(stores.size(), 2u);
  stores[0](true);
  EXPECT_EQ(told, 0);
  stores[1](false);
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(ErrorStarts("Savegame not stored by the platform, progress is kept until the next save", ""));
  EXPECT_EQ(SavegameHandler::GetCoins(), 107);
}

}  // namespace
