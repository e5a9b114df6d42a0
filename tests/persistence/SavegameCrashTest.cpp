// A process that saves in a loop is killed at random moments; after every kill the
// file yields a complete record: the last one saved, or the one being saved.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/persistence/IOHandler.h"

namespace {

namespace fs = std::filesystem;
using TavrelGames::Aerowisp::Data::Savegame;
using TavrelGames::Utilities::IOHandler;

// Every field and map follows from the generation number, so a mixed or torn record shows.
Savegame Generation(int n) {
  Savegame s;
  s.SetCurrency(n);
  s.SetId(n * 7);
  s.SetName("pilot-" + std::to_string(n));
  s.SetTotalCollectedScore(int64_t(n) * 1000003);
  for (int level = 1; level <= n % 40 + 1; ++level) {
    s.levelUnlocked.Set(level, (level + n) % 2 == 0);
    s.highscore.Set(level, int64_t(n) * level);
  }
  return s;
}

[[noreturn]] void SaveForever(int from, int reportFd) {
  for (int n = from + 1;; ++n) {
    IOHandler::SaveData("aer", "savegame", Generation(n), ".xxx");
    (void)!::write(reportFd, &n, sizeof n);
  }
}

// The last generation the child reported as saved, or fallback when it reported none.
int LastReported(int readFd, int fallback) {
  int last = fallback, n;
  while (::read(readFd, &n, sizeof n) == sizeof n) last = n;
  return last;
}

// Waits until the child has reported its first save, so that every round makes progress
// however busy the machine is; the kill then falls at a random moment of a later save.
bool AwaitFirstSave(int readFd) {
  pollfd ready{readFd, POLLIN, 0};
  return ::poll(&ready, 1, 10000) == 1;
}

TEST(SavegameCrash, KilledSaversLeaveTheLastOrTheNextRecord) {
  const fs::path root = fs::temp_directory_path() / ("aw-crash-" + std::to_string(::getpid()));
  fs::remove_all(root);
  engine::Platform::SetDataFolder(root);
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  // A kill is not a power cut: the page cache survives it, so flushing adds nothing here.
  IOHandler::SetFlushToDisk(false);
  int current = IOHandler::LoadData("aer", "savegame", Generation(0), ".xxx").Currency();

  std::mt19937 random(20240601);
  std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
  constexpr int rounds = 300;
  int committedInFlight = 0;
  for (int round = 0; round < rounds; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_NONBLOCK), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      SaveForever(current, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    ASSERT_TRUE(AwaitFirstSave(pipeFds[0])) << "round " << round << ": the saver made no progress";
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const int reported = LastReported(pipeFds[0], current);
    ::close(pipeFds[0]);

    const Savegame loaded = IOHandler::LoadData("aer", "savegame", Generation(0), ".xxx");
    const int n = loaded.Currency();
    ASSERT_TRUE(n == reported || n == reported + 1) << "round " << round << ": loaded " << n << ", saved " << reported;
    ASSERT_EQ(loaded, Generation(n)) << "round " << round << " left a mixed record";
    committedInFlight += n == reported + 1;
    current = n;
  }
  for (const auto& entry : fs::directory_iterator(root / "aer"))
    EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos) << entry.path();
  EXPECT_GE(current, rounds);
  std::cout << rounds << " kills, " << current << " generations saved, " << committedInFlight
            << " kills after an unreported rename\n";
  IOHandler::SetFlushToDisk(true);
  engine::Log::SetConsoleLevel(engine::LogLevel::Info);
  fs::remove_all(root);
}

}  // namespace
