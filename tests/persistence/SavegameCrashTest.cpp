// A process that saves in a loop is killed at random moments; after every kill the
// file yields a complete record: the last one saved, or the one being saved.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "CrashGeneration.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/persistence/IOHandler.h"

namespace {

namespace fs = std::filesystem;
using aerowisp_test::CrashGeneration;
using TavrelGames::Aerowisp::Data::Savegame;
using TavrelGames::Utilities::IOHandler;

// Starts the saver with its standard output on a pipe; returns its pid and the pipe's read end.
std::pair<pid_t, int> StartSaver(const fs::path& dataFolder, int after) {
  int fds[2];
  if (::pipe(fds) != 0) return {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const std::string folder = dataFolder.string(), from = std::to_string(after);
  char* argv[] = {const_cast<char*>(SAVEGAME_SAVER), const_cast<char*>(folder.c_str()), const_cast<char*>(from.c_str()),
                  nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, SAVEGAME_SAVER, &actions, nullptr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
  return {pid, fds[0]};
}

// Waits until the saver has reported its first save, so that every round makes progress
// however busy the machine is; the kill then falls at a random moment of a later save.
bool AwaitFirstSave(int readFd) {
  pollfd ready{readFd, POLLIN, 0};
  return ::poll(&ready, 1, 10000) == 1;
}

// The last generation the saver reported, or fallback when it reported none.
int LastReported(int readFd, int fallback) {
  int last = fallback, n;
  while (::read(readFd, &n, sizeof n) == sizeof n) last = n;
  return last;
}

TEST(SavegameCrash, KilledSaversLeaveTheLastOrTheNextRecord) {
  const fs::path root = fs::temp_directory_path() / ("aw-crash-" + std::to_string(::getpid()));
  fs::remove_all(root);
  engine::Platform::SetDataFolder(root);
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  int current = IOHandler::LoadData("aer", "savegame", CrashGeneration(0), ".xxx").Currency();

  std::mt19937 random(20240601);
  std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
  constexpr int rounds = 300;
  int committedInFlight = 0;
  for (int round = 0; round < rounds; ++round) {
    const auto [saver, reports] = StartSaver(root, current);
    ASSERT_GT(saver, 0);
    ASSERT_TRUE(AwaitFirstSave(reports)) << "round " << round << ": the saver made no progress";
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    ::kill(saver, SIGKILL);
    ::waitpid(saver, nullptr, 0);
    const int reported = LastReported(reports, current);
    ::close(reports);

    const Savegame loaded = IOHandler::LoadData("aer", "savegame", CrashGeneration(0), ".xxx");
    const int n = loaded.Currency();
    ASSERT_TRUE(n == reported || n == reported + 1) << "round " << round << ": loaded " << n << ", saved " << reported;
    ASSERT_EQ(loaded, CrashGeneration(n)) << "round " << round << " left a mixed record";
    committedInFlight += n == reported + 1;
    current = n;
  }
  for (const auto& entry : fs::directory_iterator(root / "aer"))
    EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos) << entry.path();
  EXPECT_GE(current, rounds);
  std::cout << rounds << " kills, " << current << " generations saved, " << committedInFlight
            << " kills after an unreported rename\n";
  engine::Log::SetConsoleLevel(engine::LogLevel::Info);
  fs::remove_all(root);
}

}  // namespace
