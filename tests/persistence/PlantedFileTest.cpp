// Things planted in the savegame folder: a link or a file at the temporary path
// is never written through, a folder where the backup goes does not stop saves,
// and a folder that cannot be written still plays on the backup's record.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <ostream>

#include "StorageFaultFixture.h"

namespace {

using namespace aw_storage_test;

struct Plant {
  const char* name;
  // Puts something at the temporary path that leads to `victim`.
  std::function<void(const fs::path& temporary, const fs::path& victim)> plant;
  bool victimExists;
  friend void PrintTo(const Plant& p, std::ostream* os) { *os << p.name; }
};

class PlantedTemporaryTest : public StorageFaultTest, public testing::WithParamInterface<Plant> {};

TEST_P(PlantedTemporaryTest, TheSaveNeitherWritesThroughItNorFails) {
  Load();
  const fs::path elsewhere = root / "elsewhere";
  fs::create_directories(elsewhere);
  const fs::path victim = elsewhere / "victim";
  const std::vector<uint8_t> victimBytes = {'k', 'e', 'e', 'p'};
  if (GetParam().victimExists) WriteBytes(victim, victimBytes);
  GetParam().plant(fs::path(File().string() + ".tmp"), victim);

  Save(WithCoins(139));
  EXPECT_EQ(Load().Currency(), 139);
  if (GetParam().victimExists)
    EXPECT_EQ(Bytes(victim), victimBytes);
  else
    EXPECT_FALSE(fs::exists(fs::symlink_status(victim))) << "created through the link";
  EXPECT_FALSE(fs::exists(fs::symlink_status(File().string() + ".tmp")));
}

INSTANTIATE_TEST_SUITE_P(
    Plants, PlantedTemporaryTest,
    testing::Values(Plant{"LinkToAFile", [](const fs::path& t, const fs::path& v) { fs::create_symlink(v, t); }, true},
                    Plant{"LinkToNothingYet", [](const fs::path& t, const fs::path& v) { fs::create_symlink(v, t); }, false},
                    Plant{"HardLinkToAFile", [](const fs::path& t, const fs::path& v) { fs::create_hard_link(v, t); }, true}),
    [](const testing::TestParamInfo<Plant>& info) { return info.param.name; });

TEST_F(StorageFaultTest, AFolderWhereTheBackupGoesDoesNotStopSaves) {
  Load();
  fs::create_directories(Backup() / "inside");
  Save(WithCoins(139));
  Save(WithCoins(140));
  EXPECT_EQ(Load().Currency(), 140);
  EXPECT_TRUE(fs::is_directory(Backup() / "inside")) << "what is not ours is left alone";
  EXPECT_TRUE(ErrorStarts("Savegame backup " + Backup().string() + " could not be kept", "Is a directory"));
}

// Runs the load in a child that cannot write the folder (root drops to nobody,
// since a read-only folder does not stop root); returns the coins it read, or -1.
int CoinsLoadedWithoutWriteAccess(const std::function<Savegame()>& load) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(254);
    try {
      ::_exit(load().Currency() & 0xff);
    } catch (...) {
      ::_exit(255);
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) < 254 ? WEXITSTATUS(status) : -1;
}

TEST_F(StorageFaultTest, ACorruptFileInAReadOnlyFolderPlaysOnTheBackup) {
  Load();
  Save(WithCoins(139));
  Save(WithCoins(150));
  auto torn = Bytes(File());
  torn.resize(torn.size() / 2);
  WriteBytes(File(), torn);
  const auto backup = Bytes(Backup());
  fs::permissions(File(), fs::perms(0644));
  fs::permissions(Backup(), fs::perms(0644));
  fs::permissions(root / "aer", fs::perms(0555));

  EXPECT_EQ(CoinsLoadedWithoutWriteAccess([this] { return Load(); }), 139);

  fs::permissions(root / "aer", fs::perms(0755));
  EXPECT_EQ(Bytes(File()), torn) << "nothing could be moved";
  EXPECT_EQ(Bytes(Backup()), backup);
  EXPECT_EQ(Load().Currency(), 139) << "writable again: the backup is still there to restore";
}

}  // namespace
