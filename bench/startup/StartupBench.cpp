// Start-up to the first frame, the game beside bare SDL, in one run:
//   startup_bench [--windowed] [--runs N] [--game PATH]...
// Each run starts the game for one frame (`aerowisp --headless --frames 1`, or in a
// window with --windowed, which needs a display: run it under xvfb-run) and the bare SDL
// program (startup_raw_sdl, on SDL's dummy driver headless), by turns, and times each
// process from its start to its exit. Prints the medians and each game's ratio to bare
// SDL. --game times another build of the game (an older one) by turns with this one; each
// --game adds one. Wall clock on a shared machine swings: for a repeatable figure run
// each under callgrind instead.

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
  std::vector<std::string> games{AW_GAME_BINARY};
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--windowed")) windowed = true;
    else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--game") && i + 1 < argc) games.push_back(argv[++i]);
    else {
      std::fprintf(stderr, "usage: startup_bench [--windowed] [--runs N] [--game PATH]...\n");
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
  struct Program {
    std::vector<std::string> arguments;
    std::vector<double> ms;
  };
  std::vector<Program> programs;
  for (const std::string& game : games) {
    Program program{{game, "--frames", "1", "--data-dir", data.string()}, {}};
    if (!windowed) program.arguments.insert(program.arguments.begin() + 1, "--headless");
    programs.push_back(std::move(program));
  }
  programs.push_back({{AW_RAW_SDL_BINARY}, {}});
  if (!windowed) programs.back().arguments.push_back("--headless");

  for (int i = 0; i < runs; ++i)
    for (Program& program : programs) {
      const double ms = TimeProcess(program.arguments);
      if (ms < 0) {
        std::fprintf(stderr, "startup_bench: \"%s\" failed\n", program.arguments.front().c_str());
        return 1;
      }
      program.ms.push_back(ms);
    }
  std::filesystem::remove_all(data);
  const std::vector<double>& rawMs = programs.back().ms;
  const double r = Median(rawMs);
  for (std::size_t g = 0; g + 1 < programs.size(); ++g) {
    const std::vector<double>& gameMs = programs[g].ms;
    const char* which = g == 0 ? "game" : programs[g].arguments.front().c_str();
    std::printf("%s start-up to the first frame, %d runs each: %s median %.1f ms (%.1f to %.1f), raw SDL median %.1f ms "
                "(%.1f to %.1f), ratio %.2f\n",
                windowed ? "windowed" : "headless", runs, which, Median(gameMs),
                *std::min_element(gameMs.begin(), gameMs.end()), *std::max_element(gameMs.begin(), gameMs.end()), r,
                *std::min_element(rawMs.begin(), rawMs.end()), *std::max_element(rawMs.begin(), rawMs.end()),
                Median(gameMs) / r);
  }
  return 0;
}
