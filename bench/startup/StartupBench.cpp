// Start-up to the first frame, the game beside bare SDL, in one run:
//   startup_bench [--windowed] [--runs N]
// Each run starts the game for one frame (`aerowisp --headless --frames 1`, or in a
// window with --windowed, which needs a display: run it under xvfb-run) and the bare SDL
// program (startup_raw_sdl, on SDL's dummy driver headless), by turns, and times each
// process from its start to its exit. Prints both medians and their ratio. Wall clock on
// a shared machine swings: for a repeatable figure run each under callgrind instead.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Milliseconds from spawning `arguments` to its exit; negative when it failed.
double TimeProcess(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  bool windowed = false;
  int runs = 15;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--windowed")) windowed = true;
    else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else {
      std::fprintf(stderr, "usage: startup_bench [--windowed] [--runs N]\n");
      return 2;
    }
  }
  if (windowed && !std::getenv("DISPLAY")) {
    std::fprintf(stderr, "startup_bench: --windowed needs a display (run it under xvfb-run)\n");
    return 2;
  }
  // A fresh data folder each run would time the first start of a new player; one kept
  // for the whole run times the usual start.
  const auto data = std::filesystem::temp_directory_path() / ("aerowisp-startup-bench-" + std::to_string(getpid()));
  std::vector<std::string> game{AW_GAME_BINARY, "--frames", "1", "--data-dir", data.string()};
  if (!windowed) game.insert(game.begin() + 1, "--headless");
  std::vector<std::string> raw{AW_RAW_SDL_BINARY};
  if (!windowed) raw.push_back("--headless");

  std::vector<double> gameMs, rawMs;
  for (int i = 0; i < runs; ++i) {
    for (const auto& [arguments, times] : {std::pair{&game, &gameMs}, std::pair{&raw, &rawMs}}) {
      const double ms = TimeProcess(*arguments);
      if (ms < 0) {
        std::fprintf(stderr, "startup_bench: \"%s\" failed\n", arguments->front().c_str());
        return 1;
      }
      times->push_back(ms);
    }
  }
  std::filesystem::remove_all(data);
  const double g = Median(gameMs), r = Median(rawMs);
  std::printf("%s start-up to the first frame, %d runs each: game median %.1f ms (%.1f to %.1f), raw SDL median %.1f ms "
              "(%.1f to %.1f), ratio %.2f\n",
              windowed ? "windowed" : "headless", runs, g, *std::min_element(gameMs.begin(), gameMs.end()),
              *std::max_element(gameMs.begin(), gameMs.end()), r, *std::min_element(rawMs.begin(), rawMs.end()),
              *std::max_element(rawMs.begin(), rawMs.end()), g / r);
  return 0;
}
