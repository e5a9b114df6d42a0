// The process the crash test kills: saves generation after generation into the data
// folder given as the first argument, starting after the second, and reports each
// completed save as a 4-byte number on its standard output.

#include <unistd.h>

#include <cstdlib>

#include "CrashGeneration.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/persistence/IOHandler.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  engine::Platform::SetDataFolder(argv[1]);
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  // A kill is not a power cut: the page cache survives it, so flushing adds nothing here.
  TavrelGames::Utilities::IOHandler::SetFlushToDisk(false);
  for (int n = std::atoi(argv[2]) + 1;; ++n) {
    TavrelGames::Utilities::IOHandler::SaveData("aer", "savegame", aerowisp_test::CrashGeneration(n), ".xxx");
    if (::write(STDOUT_FILENO, &n, sizeof n) != sizeof n) return 1;
  }
}
