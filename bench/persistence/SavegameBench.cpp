// Savegame stream and file costs for a record whose three maps hold 100 levels each.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "game/persistence/ByteConversions.h"
#include "game/persistence/IOHandler.h"
#include "game/persistence/SavegameHandler.h"

namespace {

using namespace TavrelGames::Aerowisp::Data;

// Times turning one filled record into bytes, parsing those bytes, doing both, and saving the
// record through the handler into a temporary folder. The benchmarks build equal records outside
// their timed loops, so their costs can be compared.
Savegame HundredLevels() {
  Savegame s;
  s.SetId(4711);
  s.SetName(std::string("benchmark pilot"));
  for (int level = 1; level <= 100; ++level) {
    s.levelUnlocked.Set(level, true);
    // The cast makes the product 64 bits wide; level 100 gets 12,345,700.
    s.highscore.Set(level, int64_t(level) * 123457);
    // Levels 3, 6, 9 and so on get false, so the map holds 33 false and 67 true values.
    s.currentHighscoreIsUploaded.Set(level, level % 3 != 0);
  }
  return s;
}

void SerializeAndParse(benchmark::State& state) {
  const Savegame record = HundredLevels();
  for (auto _ : state) {
    auto bytes = ObjectToByteArray(record);
    auto back = ByteArrayToObject(bytes);
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(SerializeAndParse);

void Serialize(benchmark::State& state) {
  const Savegame record = HundredLevels();
  for (auto _ : state) benchmark::DoNotOptimize(ObjectToByteArray(record));
  // This extra serialization comes after the loop, so finding the size for the label is not timed.
  state.SetLabel(std::to_string(ObjectToByteArray(record).size()) + " bytes");
}
BENCHMARK(Serialize);

void Parse(benchmark::State& state) {
  const auto bytes = ObjectToByteArray(HundredLevels());
  for (auto _ : state) benchmark::DoNotOptimize(ByteArrayToObject(bytes));
}
BENCHMARK(Parse);

// The atomic save through the handler: temporary file, backup rename, rename over, with or without fsync.
void SaveSavegame(benchmark::State& state) {
  const bool flush = state.range(0) != 0;
  const auto folder = std::filesystem::temp_directory_path() / ("aw-bench-save-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  {
    // The inner block destroys the engine before its data folder is removed.
    engine::Engine host({.dataFolder = folder, .loadProjectSettings = false, .logToFile = false});
    TavrelGames::Utilities::IOHandler::SetFlushToDisk(flush);
    SavegameHandler::SetSavegame(HundredLevels());
    for (auto _ : state) SavegameHandler::SaveSavegame();
    // The flush setting is static and outlives this run, so it is turned on again for later code
    // in the process.
    TavrelGames::Utilities::IOHandler::SetFlushToDisk(true);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(SaveSavegame)->ArgName("fsync")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
