// Plays level "1" with the bot for a number of frames and reports the cost of one
// frame (median and 99th percentile), with or without the offscreen renderer, and
// the peak resident memory.
//
//   level_bench [--frames 9000] [--render] [--seed 1] [--report-every FRAMES]
//
// --report-every prints the bot's running totals every so many frames, so a long soak
// shows whether play goes on to the end.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/RegisterTypes.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "game/bot/BotRun.h"

int main(int argc, char** argv) {
  aerowisp::CommandLine options;
  options.headless = true;
  options.render = false;
  uint64_t frames = 9000, reportEvery = 0;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--render")) options.render = true;
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::stoull(argv[++i]);
    if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) options.seed = std::stoull(argv[++i]);
    if (!std::strcmp(argv[i], "--report-every") && i + 1 < argc) reportEvery = std::stoull(argv[++i]);
  }
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  // One folder per run, so runs side by side do not clear each other's savegame.
  const auto data = std::filesystem::temp_directory_path() / ("aerowisp-level-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  engine::Engine engine({.seed = options.seed, .dataFolder = data, .logToFile = false});
  aerowisp::RegisterTypes();
  aerowisp::InstallModules(engine, options);
  auto& bot = engine.AddModule<TavrelGames::Aerowisp::Bot::BotRun>();
  aerowisp::StartScene(engine, "1");

  std::vector<double> micros;
  micros.reserve(frames);
  for (uint64_t f = 0; f < frames; ++f) {
    const auto start = std::chrono::steady_clock::now();
    engine.StepFrames(1);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    if (reportEvery && (f + 1) % reportEvery == 0) std::printf("%s\n", bot.Summary().ToLine().c_str());
  }
  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%s\n", bot.Summary().ToLine().c_str());
  std::printf("%s: frame median %.3f ms, p99 %.3f ms, max %.3f ms; peak memory %.1f MB\n",
              options.render ? "rendered 1280x720" : "simulation only", sorted[sorted.size() / 2] / 1000,
              sorted[sorted.size() * 99 / 100] / 1000, sorted.back() / 1000, usage.ru_maxrss / 1024.0);
  return 0;
}
