/*
 * Turns the argument list into a CommandLine by binding each option to a field of the struct, so a
 * field whose option is absent keeps its default. One description of the options serves both
 * parsing and the help text. Values are checked while parsing, which lets the conversion callbacks
 * use them without further tests. Failures come back as text instead of exceptions, and the caller
 * prints them and picks the exit code. FirstScene then settles where the run starts from the
 * parsed result.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <iterator>

namespace aerowisp {
namespace {

// Succeeds only when the digits fill the whole text: "30" gives 30, while "30x" stops early, ""
// and "-3" have no leading digit, and a value beyond 64 bits sets the error.
std::optional<uint64_t> ParseNumber(const std::string& text) {
  uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A whole number of 0 or more, nothing else (CLI11 would take "-3" round the unsigned range).
CLI::Validator WholeNumber() {
  // CLI11 reads an empty string from a validator as success and any other text as the error
  // message.
  return CLI::Validator([](std::string& text) { return ParseNumber(text) ? "" : "needs a whole number"; },
                        "N", "whole number");
}

// The options, bound to `out`. Kept in one place so the parser and the help text cannot differ.
void Describe(CLI::App& app, CommandLine& out) {
  // Called without a name, this removes CLI11's built-in help flag, which would end parsing with
  // an exception. The flag below merely sets a field, and main prints the text.
  app.set_help_flag();
  // Extras are collected instead of thrown, so that ParseCommandLine can name the first one
  // itself.
  app.allow_extras();
  app.add_flag("-h,--help", out.help, "this text");
  app.add_flag("--version", out.version, "the version and build, then exit");
  app.add_flag("--headless", out.headless, "run without window or sound (fixed 1/30 s frames)");
  app.add_option("--scene", out.scene, "start in scene NAME instead of the first scene")->option_text("NAME");
  app.add_option("--frames", out.frames, "stop after N frames")->check(WholeNumber())->option_text("N");
  // The name is converted to its mode number here. IsMember has already turned away other names,
  // so out.mode stays empty only when the option is not given.
  app.add_option_function<std::string>(
         "--mode", [&out](const std::string& name) { out.mode = LevelModeByName(name); },
         "play the level in Arena, Intervall, Normal or Escape mode (default Arena)")
      ->check(CLI::IsMember({"Arena", "Intervall", "Normal", "Escape"}))
      ->option_text("MODE");
  app.add_flag("--bot", out.bot,
               "let the bot play level 1 (or --scene) and print a summary");
  app.add_flag_callback("--no-render", [&out] { out.render = false; }, "with --headless: draw nothing (for measurements)");
  app.add_option("--seed", out.seed, "seed of the random generator (repeatable runs)")->check(WholeNumber())->option_text("N");
  app.add_option("--data-dir", out.dataDir, "folder for the savegame and the log (default: the per-user folder)")
      ->option_text("DIR");
  app.add_option("--api-base", out.apiBase, "base URL of the web API")->option_text("URL");
  app.add_option("--language", out.language, "english or german in place of the device's language")
      ->check(CLI::IsMember({"english", "german"}))
      ->option_text("LANG");
  app.add_option("--screenshot", out.screenshot, "write a PNG of the frame given by --at-frame (default 1)")
      ->option_text("FILE");
  app.add_option("--at-frame", out.screenshotFrame, "the frame of --screenshot")->check(WholeNumber())->option_text("N");
  app.add_option_function<std::string>(
         "--size",
         [&out](const std::string& text) {
           // CLI11 runs the check below before this callback, so the "x" and both numbers are
           // known to exist when they are dereferenced. For "2400x1080" x is 4, which gives 2400
           // and 1080.
           const size_t x = text.find('x');
           out.width = static_cast<int>(*ParseNumber(text.substr(0, x)));
           out.height = static_cast<int>(*ParseNumber(text.substr(x + 1)));
         },
         "window (or headless picture) size in pixels, e.g. 2400x1080 (default 1280x720)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            // Splits at the first "x", so "1280x720x2" fails because "720x2" is no number. The
            // limits are inclusive: 320x240 and 7680x4320 pass, 319x240 does not. Bounding the
            // values also keeps the later casts to int lossless.
            const size_t x = text.find('x');
            auto width = x != std::string::npos ? ParseNumber(text.substr(0, x)) : std::nullopt;
            auto height = x != std::string::npos ? ParseNumber(text.substr(x + 1)) : std::nullopt;
            if (!width || !height || *width < 320 || *height < 240 || *width > 7680 || *height > 4320)
              return "needs WIDTHxHEIGHT from 320x240 to 7680x4320";
            return "";
          },
          "WxH", "picture size"))
      ->option_text("WxH");
  app.add_flag("--show-fps", out.showFps, "show the frame time and rate in levels");
  auto* record = app.add_option("--record", out.record, "write the run's input to FILE, to be played again with --replay")
                     ->option_text("FILE");
  auto* replay = app.add_option("--replay", out.replay,
                                "play a recorded run again and check it reaches the recorded state")
                     ->option_text("FILE")
                     ->excludes(record);
  app.add_option_function<std::string>(
         "--verify",
         [&out](const std::string& file) {
           // Sets the two fields directly, so --verify runs headless and without drawing even when
           // neither --headless nor --no-render is given.
           out.verify = file;
           out.headless = true;
           out.render = false;
         },
         "play a level run's record headless and print its level, mode, score, checksum and frames "
         "(exit 0 reproduced, 2 not a record, 3 not reproduced, 4 another build's record)")
      ->option_text("FILE")
      ->excludes(record)
      ->excludes(replay);
}

}  // namespace

std::optional<std::string> ParseCommandLine(const std::vector<std::string>& arguments, CommandLine& out) {
  CLI::App app("A side-view jetpack action game.", "aerowisp");
  Describe(app, out);
  // CLI11 skips the first entry as the program name, so one is supplied. The other pointers refer
  // into `arguments`, which outlives the parse.
  std::vector<const char*> argv{"aerowisp"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& error) {
    return std::string(error.what());
  }
  // CLI11 would list every unexpected argument, last first; the first one says enough.
  if (!app.remaining().empty()) return "unknown argument " + app.remaining().front();
  return std::nullopt;
}

std::string UsageText() {
  // Describe needs a target to bind to; the struct is declared before the app so that the bound
  // references stay valid as long as the app does.
  CommandLine unused;
  CLI::App app("A side-view jetpack action game.", "aerowisp");
  Describe(app, unused);
  return app.help();
}

std::string VersionText() { return std::string("aerowisp ") + AW_BUILD_VERSION + "\n"; }

// An explicit scene wins over the bot's level. For a replay, ReplaySetup has already put the
// recorded scene into options.scene, so the scene list is not consulted.
std::string FirstScene(const CommandLine& options, const std::vector<std::string>& sceneList) {
  if (options.scene) return *options.scene;
  if (options.bot) return "1";
  return sceneList.empty() ? "" : sceneList.front();
}

}  // namespace aerowisp
