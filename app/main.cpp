// Aerowisp: the executable. Parses the command line, sets up the engine and its
// modules, registers the game's types and runs the first scene.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppRegistry.h"
#include "app/CommandLine.h"
#include "app/ReplaySetup.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/DataError.h"
#include "engine/data/ProjectSettings.h"
#include "engine/time/Time.h"
#include "game/bot/BotRun.h"
#include "game/session/GameHandler.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/BrowserLoop.h"
#endif

// Order carries the work here: ReplaySetup may rewrite the options, the engine is configured from
// them, then types, modules, bot and replay modules are added, and only then does the first scene
// load. Failures in between arrive as exceptions and are mapped to exit codes at the end.
int main(int argc, char** argv) {
  // Declared outside the try block because a handler below reads options.verify to choose its exit
  // code.
  aerowisp::CommandLine options;
  if (auto error = aerowisp::ParseCommandLine({argv + 1, argv + argc}, options)) {
    std::fprintf(stderr, "aerowisp: %s\nTry 'aerowisp --help' for more information.\n", error->c_str());
    // --verify's callers tell a bad record (2) from everything else (1).
    const bool verifying = std::any_of(argv + 1, argv + argc, [](const char* a) { return std::string_view(a).starts_with("--verify"); });
    // The raw arguments are searched because parsing failed and options.verify may not be set; the
    // prefix test also matches "--verify=FILE".
    return verifying ? aerowisp::kOtherFailure : 2;
  }
  // Answered before the display check, so both texts can be printed on a machine without a
  // display.
  if (options.help || options.version) {
    std::fputs((options.help ? aerowisp::UsageText() : aerowisp::VersionText()).c_str(), stdout);
    return 0;
  }
#ifndef __EMSCRIPTEN__  // a page always has its canvas
  // Only the presence of the variables is tested. --verify passes because its option has already
  // set headless.
  if (!options.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr,
                 "aerowisp: no display to open a window on. Run it headless instead:\n"
                 "  %s --headless --frames 300\n",
                 argv[0]);
    return 1;
  }
#endif

  try {
    // Must precede the configuration, which copies seed and data folder from the options. Being
    // declared before the engine, it is also destroyed after it, so the temporary data folder
    // outlasts the engine that uses it.
    aerowisp::ReplaySetup replay(options);
    engine::EngineConfig config;
    // Runs repeat only with a fixed step (every level run is recorded); in a window it is paced to real time.
    config.fixedFrameSeconds = 1.0f / 30.0f;
    config.paceFixedFrames = !options.headless;
    config.seed = options.seed;
    if (options.dataDir) config.dataFolder = *options.dataDir;
    engine::Engine engine(config);
    engine.scenes().SetWaitForBackgroundLoads(aerowisp::IsRepeatableRun(options));
    aerowisp::RegisterAppTypes();
    aerowisp::InstallModules(engine, options);

    const auto& scenes = engine::ProjectSettings::Current().scenes();
    // The name is settled once and used for the recording's header, the load and the log line, so
    // all three agree.
    const std::string first = aerowisp::FirstScene(options, scenes);
    if (first.empty()) throw engine::DataError("the project settings list no scene to start with");
    auto* bot = options.bot ? &engine.AddModule<TavrelGames::Aerowisp::Bot::BotRun>() : nullptr;
    // A replay's recorded mode arrives through the same field. When it is empty, GameHandler's own
    // default stays in force.
    if (options.mode)
      TavrelGames::Aerowisp::Data::GameHandler::SetLevelMode(static_cast<TavrelGames::Aerowisp::UI::LevelMode>(*options.mode));
    replay.AddModules(engine, first);
    aerowisp::StartScene(engine, first);
    engine::Log::Info("Running scene \"" + first + "\"" + (options.headless ? " headless" : ""));
#ifdef __EMSCRIPTEN__
    if (!options.headless) engine::HandFramesToBrowser(engine);
#endif
    // ReplaySetup leaves options.frames alone, so a frame limit given by the user also cuts a
    // replay short.
    engine.Run(options.frames);
    if (options.verify) return replay.Finish(engine);  // its one line is all it prints
    if (bot) {
      const auto summary = bot->Summary();
      std::printf("%s\n%s\n", summary.ToLine().c_str(), summary.CreaturesLine().c_str());
    } else
      std::printf("frames %llu, simulated seconds %.1f\n", static_cast<unsigned long long>(engine::Time::FrameCount()),
                  engine::Time::TimeSinceStart());
    return replay.Finish(engine);
  } catch (const aerowisp::OtherBuildError& e) {
    // This handler has to stand before the one for ReplayError, its base class, which would
    // otherwise catch it and return 2 for a record of another build.
    std::fprintf(stderr, "aerowisp: %s\n", e.what());
    return aerowisp::kOtherBuild;
  } catch (const engine::ReplayError& e) {
    std::fprintf(stderr, "aerowisp: %s\n", e.what());
    // While verifying, a ReplayError means the file could not be used as a record; in other runs
    // it is an ordinary failure.
    return options.verify ? aerowisp::kNotARecord : 1;
  } catch (const engine::DataError& e) {
    std::fprintf(stderr, "aerowisp: %s\n", e.what());
    return 1;
  }
  return 0;
}
