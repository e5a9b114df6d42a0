// Plays level "1" with the bot for a number of frames and reports the cost of one
// frame (median and 99th percentile), with or without the offscreen renderer, and
// the peak resident memory.
//
//   level_bench [--frames 9000] [--render] [--seed 1] [--report-every FRAMES]
//               [--load 1|2|4|8] [--all-loads]
//
// --report-every prints the bot's running totals every so many frames, so a long soak
// shows whether play goes on to the end. --load multiplies the creatures and bullets the
// level allows (see LoadFactor.h); --all-loads plays the level at x1, x2, x4 and x8, each
// in a process of its own, and prints how the frame cost grows against x1.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

#include "app/CommandLine.h"
#include "app/RegisterTypes.h"
#include "bench/level/LoadFactor.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "game/bot/BotRun.h"

namespace {

struct Run {
  aerowisp::CommandLine options;
  uint64_t frames = 9000;
  uint64_t reportEvery = 0;
  int load = 1;
};

struct FrameCost {
  double medianMs = 0;
  double p99Ms = 0;
};

FrameCost PlayLevel(const Run& run) {
  // One folder per run, so runs side by side do not clear each other's savegame.
  const auto data = std::filesystem::temp_directory_path() / ("aerowisp-level-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  engine::Engine engine({.seed = run.options.seed, .dataFolder = data, .logToFile = false});
  aerowisp::RegisterTypes();
  aerowisp::InstallModules(engine, run.options);
  auto& bot = engine.AddModule<TavrelGames::Aerowisp::Bot::BotRun>();
  aerowisp::bench::ApplyLoadFactor(engine, run.load);
  aerowisp::StartScene(engine, "1");

  std::vector<double> micros;
  micros.reserve(run.frames);
  for (uint64_t f = 0; f < run.frames; ++f) {
    const auto start = std::chrono::steady_clock::now();
    engine.StepFrames(1);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    if (run.reportEvery && (f + 1) % run.reportEvery == 0) std::printf("%s\n", bot.Summary().ToLine().c_str());
  }
  std::sort(micros.begin(), micros.end());
  const FrameCost cost{micros[micros.size() / 2] / 1000, micros[micros.size() * 99 / 100] / 1000};
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%s\n", bot.Summary().ToLine().c_str());
  std::printf("%s", run.load == 1 ? "" : ("load x" + std::to_string(run.load) + ", ").c_str());
  std::printf("%s: frame median %.3f ms, p99 %.3f ms, max %.3f ms; peak memory %.1f MB\n",
              run.options.render ? "rendered 1280x720" : "simulation only", cost.medianMs, cost.p99Ms,
              micros.back() / 1000, usage.ru_maxrss / 1024.0);
  std::fflush(stdout);
  return cost;
}

// Each factor plays in a child process: the game keeps its session in statics, so a
// second level in the same process would not start from the same state as the first.
std::optional<FrameCost> PlayLevelApart(const Run& run) {
  int channel[2];
  if (pipe(channel) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(channel[0]);
    const FrameCost cost = PlayLevel(run);
    const bool sent = write(channel[1], &cost, sizeof cost) == static_cast<ssize_t>(sizeof cost);
    std::exit(sent ? 0 : 1);
  }
  close(channel[1]);
  FrameCost cost;
  const bool received = read(channel[0], &cost, sizeof cost) == static_cast<ssize_t>(sizeof cost);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return cost;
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
  std::printf("load | frame median | p99 | median / x1 | p99 / x1\n");
  for (size_t i = 0; i < kLoads.size(); ++i)
    std::printf("x%d | %.3f ms | %.3f ms | %.2f | %.2f\n", kLoads[i], costs[i].medianMs, costs[i].p99Ms,
                costs[i].medianMs / costs[0].medianMs, costs[i].p99Ms / costs[0].p99Ms);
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
