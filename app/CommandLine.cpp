/*
 * Turns the argument list into a filled CommandLine, or into an error sentence at the first
 * argument it cannot use. Parsing walks the list once, left to right, and writes straight into the
 * caller's struct, so options before a bad one stay set when it fails. Number and mode helpers
 * report failure as an empty optional, which the parser turns into a message naming the option.
 * FirstScene reads the scene and bot options as they stand at the call, so it belongs after
 * whatever may still change them.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <iterator>

namespace aerowisp {
namespace {

// Accepts plain decimal digits only: from_chars skips no blanks and takes no plus sign, and for an
// unsigned type no minus either.
std::optional<uint64_t> ParseNumber(const std::string& text) {
  uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed. "12x" parses as 12 without an error but ends before the x, while an
  // empty text or a number beyond 64 bits reports an error.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// The index in kLevelModeNames is the mode number, so reordering that array renumbers the modes.
// The match is exact and case-sensitive: "Normal" gives 2, "normal" gives nothing.
std::optional<int> LevelModeByName(std::string_view name) {
  for (int m = 0; m < static_cast<int>(std::size(kLevelModeNames)); ++m)
    if (name == kLevelModeNames[m]) return m;
  return std::nullopt;
}

std::optional<std::string> ParseCommandLine(const std::vector<std::string>& arguments, CommandLine& out) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    // Captures the loop index by reference and moves it on, so the value it hands out is not
    // parsed as an option in the next round. At the end of the list it returns nothing and leaves
    // the index alone.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= arguments.size()) return std::nullopt;
      return arguments[++i];
    };
    if (option == "--headless") {
      out.headless = true;
    } else if (option == "--bot") {
      out.bot = true;
    } else if (option == "--no-render") {
      out.render = false;
    } else if (option == "--show-fps") {
      out.showFps = true;
    } else if (option == "--size") {
      auto text = value();
      // npos stands for a missing value as well as for a text without an x, so the two lines below
      // need only one test.
      const size_t x = text ? text->find('x') : std::string::npos;
      auto width = x != std::string::npos ? ParseNumber(text->substr(0, x)) : std::nullopt;
      auto height = x != std::string::npos ? ParseNumber(text->substr(x + 1)) : std::nullopt;
      // The empty checks come first because the comparisons dereference the optionals. The upper
      // bounds also make the casts to int below lossless. "2400x1080" passes, "300x240" fails on
      // its width.
      if (!width || !height || *width < 320 || *height < 240 || *width > 7680 || *height > 4320)
        return option + " needs WIDTHxHEIGHT from 320x240 to 7680x4320";
      out.width = static_cast<int>(*width);
      out.height = static_cast<int>(*height);
    } else if (option == "--help" || option == "-h") {
      out.help = true;
    } else if (option == "--scene" || option == "--data-dir" || option == "--api-base" || option == "--screenshot" ||
               option == "--record" || option == "--replay") {
      auto text = value();
      if (!text) return option + " needs a value";
      // The branch is shared by six options, and exactly one of these comparisons holds. An option
      // given twice keeps its last value.
      if (option == "--scene") out.scene = *text;
      if (option == "--data-dir") out.dataDir = *text;
      if (option == "--api-base") out.apiBase = *text;
      if (option == "--screenshot") out.screenshot = *text;
      if (option == "--record") out.record = *text;
      if (option == "--replay") out.replay = *text;
    } else if (option == "--language") {
      auto text = value();
      if (!text || (*text != "english" && *text != "german")) return option + " needs english or german";
      out.language = *text;
    } else if (option == "--mode") {
      auto text = value();
      // An unknown name clears the mode before the error is returned, so an earlier valid --mode
      // does not survive it.
      out.mode = text ? LevelModeByName(*text) : std::nullopt;
      if (!out.mode) return option + " needs Arena, Intervall, Normal or Escape";
    } else if (option == "--frames" || option == "--seed" || option == "--at-frame") {
      auto text = value();
      auto number = text ? ParseNumber(*text) : std::nullopt;
      if (!number) return option + " needs a whole number";
      if (option == "--frames") out.frames = *number;
      if (option == "--seed") out.seed = *number;
      if (option == "--at-frame") out.screenshotFrame = *number;
    } else {
      return "unknown option " + option;
    }
  }
  // Tested after the loop so that the order of the two options does not matter.
  if (out.record && out.replay) return std::string("--record and --replay do not go together");
  return std::nullopt;
}

// The text ends with a line break, so callers print it without adding one.
const char* UsageText() {
  return "Usage: aerowisp [options]\n"
         "  --headless         run without window or sound (fixed 1/30 s frames)\n"
         "  --scene NAME       start in scene NAME instead of the first scene\n"
         "  --frames N         stop after N frames\n"
         "  --mode MODE        play the level in Arena, Intervall, Normal or Escape mode (default Arena)\n"
         "  --bot              let the bot play a level (retries after each death) and print a summary;\n"
         "                     without --scene it plays level 1\n"
         "  --no-render        with --headless: draw nothing (for measurements)\n"
         "  --seed N           seed of the random generator (repeatable runs)\n"
         "  --data-dir DIR     folder for the savegame and the log (default: the per-user folder)\n"
         "  --api-base URL     base URL of the web API\n"
         "  --language LANG    english or german in place of the device's language\n"
         "  --screenshot FILE  write a PNG of the frame given by --at-frame (default 1)\n"
         "  --at-frame N       the frame of --screenshot\n"
         "  --size WxH         window (or headless picture) size in pixels, e.g. 2400x1080 (default 1280x720)\n"
         "  --show-fps         show the frame time and rate in levels\n"
         "  --record FILE      write the run's input to FILE, to be played again with --replay\n"
         "  --replay FILE      play a recorded run again (its seed, scene and input) and check it\n"
         "                     still reaches the recorded state\n"
         "  --help             this text\n";
}

std::string FirstScene(const CommandLine& options, const std::vector<std::string>& sceneList) {
  if (options.scene) return *options.scene;
  if (options.bot) return "1";
  return sceneList.empty() ? "" : sceneList.front();
}

}  // namespace aerowisp
