// Plays the start of level "1" with the bot in real time, its sound going through the
// audio device to SDL's disk driver, and reports the peak of the written mix and the
// share of its samples beyond full scale (those a device's converter clips).
//
//   level_mix_bench [--seconds 10] [--seed 1] [--file /tmp/aerowisp-mix.f32]
//
// The file holds 32-bit float stereo at 44100 Hz (`sox -t f32 -r 44100 -c 2 FILE out.wav`).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/AppRegistry.h"
#include "app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "game/bot/BotRun.h"

namespace {

// Returns how many bytes the driver had written before the level started.
uintmax_t PlayInRealTime(double seconds, uint64_t seed, const std::string& file) {
  aerowisp::CommandLine options;
  options.headless = true;
  options.render = false;
  options.deviceSound = true;
  options.seed = seed;
  const auto data = std::filesystem::temp_directory_path() / "aerowisp-mix-bench";
  std::filesystem::remove_all(data);
  engine::Engine engine({.fixedFrameSeconds = 1.0f / 30, .seed = seed, .dataFolder = data, .logToFile = false});
  aerowisp::RegisterAppTypes();
  aerowisp::InstallModules(engine, options);
  engine.AddModule<TavrelGames::Aerowisp::Bot::BotRun>();
  aerowisp::StartScene(engine, "1");
  std::error_code noFileYet;
  const uintmax_t before = std::filesystem::file_size(file, noFileYet);
  // The device's thread takes sound at the real rate, so frames are paced to it.
  const auto start = std::chrono::steady_clock::now();
  const int frames = static_cast<int>(std::lround(seconds * 30));
  for (int f = 1; f <= frames; ++f) {
    engine.StepFrames(1);
    std::this_thread::sleep_until(start + std::chrono::microseconds(static_cast<int64_t>(f * 1e6 / 30)));
  }
  return noFileYet ? 0 : before;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10;
  uint64_t seed = 1;
  std::string file = (std::filesystem::temp_directory_path() / "aerowisp-mix.f32").string();
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--seconds")) seconds = std::stod(argv[++i]);
    else if (!std::strcmp(argv[i], "--seed")) seed = std::stoull(argv[++i]);
    else if (!std::strcmp(argv[i], "--file")) file = argv[++i];
  }
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  // Closing the engine closes the device and the file.
  const uintmax_t loading = PlayInRealTime(seconds, seed, file);

  std::ifstream in(file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(loading / 8 * 8));  // whole stereo frames
  std::vector<float> samples;
  float s = 0;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
  // The driver runs until the device closes: keep the level's first `seconds`.
  samples.resize(std::min(samples.size(), static_cast<size_t>(seconds * 44100) * 2));
  if (samples.empty()) {
    std::fprintf(stderr, "no sound was written to %s\n", file.c_str());
    return 1;
  }
  float peak = 0;
  size_t clipped = 0;
  for (float v : samples) {
    peak = std::max(peak, std::fabs(v));
    clipped += std::fabs(v) > 1.0f;
  }
  std::printf("%.1f s of level 1 (seed %llu), %zu samples in %s: peak %.2f of full scale (%+.1f dBFS), "
              "clipped %.2f %%\n",
              samples.size() / 2 / 44100.0, static_cast<unsigned long long>(seed), samples.size(), file.c_str(), peak,
              20 * std::log10(std::max(peak, 1e-9f)), 100.0 * clipped / samples.size());
  return 0;
}
