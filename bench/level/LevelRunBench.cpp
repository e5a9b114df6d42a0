// Plays level "1" with the bot for a number of frames and reports the cost of one
// frame (median and 99th percentile), with or without the offscreen renderer, and
// the peak resident memory.
//
//   level_bench [--frames 9000] [--render] [--seed 1] [--report-every FRAMES]
//               [--load 1|2|4|8] [--all-loads] [--slowest N] [--callgrind-frames FIRST COUNT]
//
// --report-every prints the bot's running totals every so many frames, so a long soak
// shows whether play goes on to the end. --load multiplies the creatures and bullets the
// level allows (see LoadFactor.h); --all-loads plays the level at x1, x2, x4 and x8, each
// in a process of its own, and prints how the frame cost, the creatures and the bullets
// grow against x1. --slowest lists the slowest frames by number; since a seeded run
// repeats, `valgrind --tool=callgrind --instr-atstart=no level_bench --callgrind-frames
// FIRST COUNT` then counts the instructions of just those frames.

#include <sys/resource.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/AppRegistry.h"
#include "app/CommandLine.h"
#include "bench/level/LoadFactor.h"
#include "bench/level/PlayApart.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "game/bot/BotRun.h"
#include "game/character/HurtScreenEdge.h"
#include "game/weapon/BaseBullet.h"

namespace {

struct Run {
  aerowisp::CommandLine options;
  uint64_t frames = 9000;
  uint64_t reportEvery = 0;
  int load = 1;
  size_t slowest = 0;
  uint64_t callgrindFirst = 0, callgrindCount = 0;
};

struct FrameCost {
  double medianMs = 0;
  double p99Ms = 0;
  double maxMs = 0;
  size_t peakEnemies = 0;
  size_t peakBullets = 0;
  double meanBullets = 0;
};

void PrintSlowest(const std::vector<double>& micros, size_t count) {
  std::vector<size_t> frames(micros.size());
  for (size_t f = 0; f < frames.size(); ++f) frames[f] = f;
  count = std::min(count, frames.size());
  std::partial_sort(frames.begin(), frames.begin() + count, frames.end(),
                    [&](size_t a, size_t b) { return micros[a] > micros[b]; });
  std::printf("slowest frames (frame: ms):");
  for (size_t i = 0; i < count; ++i) std::printf(" %zu: %.3f", frames[i], micros[frames[i]] / 1000);
  std::printf("\n");
}

bool EdgeShowing(engine::Engine& engine) {
  for (const auto* edge : engine.world().FindComponentsOfType<TavrelGames::Aerowisp::Character::HurtScreenEdge>())
    if (edge->color.a > 0) return true;
  return false;
}

FrameCost PlayLevel(const Run& run) {
  // One folder per run, so runs side by side do not clear each other's savegame.
  const auto data = std::filesystem::temp_directory_path() / ("aerowisp-level-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  engine::Engine engine({.seed = run.options.seed, .dataFolder = data, .logToFile = false});
  aerowisp::RegisterAppTypes();
  aerowisp::InstallModules(engine, run.options);
  auto& bot = engine.AddModule<TavrelGames::Aerowisp::Bot::BotRun>();
  aerowisp::bench::ApplyLoadFactor(engine, run.load);
  aerowisp::StartScene(engine, "1");

  std::vector<double> micros, edgeMicros;  // every frame; those with the hurt edge showing
  micros.reserve(run.frames);
  uint64_t bulletFrames = 0;
  for (uint64_t f = 0; f < run.frames; ++f) {
    const bool profiled = f >= run.callgrindFirst && f < run.callgrindFirst + run.callgrindCount;
    if (profiled) CALLGRIND_START_INSTRUMENTATION;
    const auto start = std::chrono::steady_clock::now();
    engine.StepFrames(1);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    if (profiled) CALLGRIND_STOP_INSTRUMENTATION;
    bulletFrames += engine.world().FindComponentsOfType<TavrelGames::Aerowisp::Weapon::BaseBullet>().size();
    if (EdgeShowing(engine)) edgeMicros.push_back(micros.back());
    if (run.reportEvery && (f + 1) % run.reportEvery == 0) std::printf("%s\n", bot.Summary().ToLine().c_str());
  }
  if (run.slowest) PrintSlowest(micros, run.slowest);
  std::sort(micros.begin(), micros.end());
  const auto summary = bot.Summary();
  const FrameCost cost{micros[micros.size() / 2] / 1000,
                       micros[micros.size() * 99 / 100] / 1000,
                       micros.back() / 1000,
                       summary.peakEnemiesAlive,
                       summary.peakBulletsActive,
                       static_cast<double>(bulletFrames) / static_cast<double>(run.frames)};
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%s\n", summary.ToLine().c_str());
  std::printf("%s", run.load == 1 ? "" : ("load x" + std::to_string(run.load) + ", ").c_str());
  std::printf("%s: frame median %.3f ms, p99 %.3f ms, max %.3f ms; peak memory %.1f MB; mean bullets active %.1f\n",
              run.options.render ? "rendered 1280x720" : "simulation only", cost.medianMs, cost.p99Ms, cost.maxMs,
              usage.ru_maxrss / 1024.0, cost.meanBullets);
  if (run.options.render && !edgeMicros.empty()) {
    std::sort(edgeMicros.begin(), edgeMicros.end());
    std::printf("with the hurt edge showing: %zu frames, median %.3f ms, p99 %.3f ms\n", edgeMicros.size(),
                edgeMicros[edgeMicros.size() / 2] / 1000, edgeMicros[edgeMicros.size() * 99 / 100] / 1000);
  }
  std::fflush(stdout);
  return cost;
}

// Each factor plays in a child process of its own.
std::optional<FrameCost> PlayLevelApart(const Run& run) {
  return aw_bench::PlayApart([&] { return PlayLevel(run); });
}

int PlayAllLoads(Run run) {
  constexpr std::array kLoads{1, 2, 4, 8};
  std::array<FrameCost, kLoads.size()> costs;
  for (size_t i = 0; i < kLoads.size(); ++i) {
    run.load = kLoads[i];
    const auto cost = PlayLevelApart(run);
    if (!cost) {
      std::fprintf(stderr, "level_bench: the run at load x%d failed\n", run.load);
      return 1;
    }
    costs[i] = *cost;
  }
  std::printf(
      "load | frame median | p99 | max | median / x1 | p99 / x1 | peak creatures | peak bullets | mean bullets\n");
  for (size_t i = 0; i < kLoads.size(); ++i) {
    const FrameCost& c = costs[i];
    std::printf("x%d | %.3f ms | %.3f ms | %.1f ms | %.2f | %.2f | %zu (%.1f) | %zu (%.1f) | %.1f (%.1f)\n", kLoads[i],
                c.medianMs, c.p99Ms, c.maxMs, c.medianMs / costs[0].medianMs, c.p99Ms / costs[0].p99Ms, c.peakEnemies,
                static_cast<double>(c.peakEnemies) / static_cast<double>(costs[0].peakEnemies), c.peakBullets,
                static_cast<double>(c.peakBullets) / static_cast<double>(costs[0].peakBullets), c.meanBullets,
                c.meanBullets / costs[0].meanBullets);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Run run;
  run.options.headless = true;
  run.options.render = false;
  bool allLoads = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--render")) run.options.render = true;
    if (!std::strcmp(argv[i], "--all-loads")) allLoads = true;
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) run.frames = std::stoull(argv[++i]);
    if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) run.options.seed = std::stoull(argv[++i]);
    if (!std::strcmp(argv[i], "--report-every") && i + 1 < argc) run.reportEvery = std::stoull(argv[++i]);
    if (!std::strcmp(argv[i], "--load") && i + 1 < argc) run.load = std::atoi(argv[++i]);
    if (!std::strcmp(argv[i], "--slowest") && i + 1 < argc) run.slowest = std::stoull(argv[++i]);
    if (!std::strcmp(argv[i], "--callgrind-frames") && i + 2 < argc) {
      run.callgrindFirst = std::stoull(argv[++i]);
      run.callgrindCount = std::stoull(argv[++i]);
    }
  }
  if (run.load != 1 && run.load != 2 && run.load != 4 && run.load != 8) {
    std::fprintf(stderr, "level_bench: --load takes 1, 2, 4 or 8\n");
    return 2;
  }
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  if (allLoads) return PlayAllLoads(run);
  PlayLevel(run);
  return 0;
}
