// The process the power-loss test watches: one save of generation N into the data
// folder, as the game makes it. With --no-flush nothing is flushed to the disk, to
// show that the test notices a save that a power cut takes back.

#include <cstdlib>
#include <string_view>

#include "CrashGeneration.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/persistence/IOHandler.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  engine::Platform::SetDataFolder(argv[1]);
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  if (argc > 3 && std::string_view(argv[3]) == "--no-flush") TavrelGames::Utilities::IOHandler::SetFlushToDisk(false);
  const bool saved =
      TavrelGames::Utilities::IOHandler::SaveData("aer", "savegame", aerowisp_test::CrashGeneration(std::atoi(argv[2])), ".xxx");
  return saved ? 0 : 1;
}
