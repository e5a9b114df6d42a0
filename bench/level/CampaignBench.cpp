// Plays every level of the campaign as the weakest player who can have opened it (the
// character level of its condition, else none, see CampaignLevels.h) and prints per level:
// how long the hunting bot lives in the first minute and what it scores, and what the
// fly-through bot (right and fire, nothing else) scores in the first 30 seconds.
//
//   campaign_bench [--seeds 3] [--level N] [--character-level K] [--hunt-seconds 60]
//                  [--difficulty D]
//
// --character-level and --difficulty play every level at K and D instead; --hunt-seconds lets the hunter play
// longer, to see the margin. Each run is a process of its own:
// the game keeps its session in statics.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/AppRegistry.h"
#include "app/CommandLine.h"
#include "bench/level/PlayApart.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "game/bot/BotRun.h"
#include "game/bot/CampaignLevels.h"
#include "game/session/GameHandler.h"

namespace {

using TavrelGames::Aerowisp::Bot::BotRun;
using TavrelGames::Aerowisp::Bot::BotStyle;
using TavrelGames::Aerowisp::Bot::CampaignLevel;

constexpr uint64_t kFramesPerSecond = 30;

struct Outcome {
  double firstDeathSeconds = -1;  // -1: alive at the end
  int64_t scoreAt30 = 0;
  int64_t scoreAtEnd = 0;
  float furthestX = 0;
};

Outcome Play(const CampaignLevel& level, BotStyle style, uint64_t seed, uint64_t seconds) {
  const auto data = std::filesystem::temp_directory_path() / ("aerowisp-campaign-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  aerowisp::CommandLine host;
  host.headless = true;
  host.render = false;
  engine::Engine engine({.seed = seed, .dataFolder = data, .logToFile = false});
  aerowisp::RegisterAppTypes();
  aerowisp::InstallModules(engine, host);
  auto& bot = engine.AddModule<BotRun>(style);
  PrepareEntrant(level);
  aerowisp::StartScene(engine, std::to_string(level.level));
  Outcome out;
  for (uint64_t second = 1; second <= seconds; ++second) {
    engine.StepFrames(kFramesPerSecond);
    if (const auto* player = TavrelGames::Aerowisp::Data::GameHandler::PlayerObject.get())
      out.furthestX = std::max(out.furthestX, player->transform().position().x);
    if (second == 30) out.scoreAt30 = bot.Summary().score;
  }
  const auto summary = bot.Summary();
  out.scoreAtEnd = summary.score;
  out.firstDeathSeconds = summary.firstDeathSeconds;
  if (out.firstDeathSeconds < 0 && TavrelGames::Aerowisp::Data::GameHandler::PlayerObject &&
      !TavrelGames::Aerowisp::Data::GameHandler::PlayerObject->activeInHierarchy())
    out.firstDeathSeconds = TavrelGames::Aerowisp::Data::GameHandler::GetEndTime();  // dead, retry not yet pressed
  std::filesystem::remove_all(data);
  return out;
}

std::optional<Outcome> PlayApart(const CampaignLevel& level, BotStyle style, uint64_t seed, uint64_t seconds) {
  return aw_bench::PlayApart([&] { return Play(level, style, seed, seconds); });
}

std::string Lived(double firstDeath, uint64_t seconds) {
  char text[32];
  if (firstDeath < 0) std::snprintf(text, sizeof text, ">%llu", static_cast<unsigned long long>(seconds));
  else std::snprintf(text, sizeof text, "%.0f", firstDeath);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t seeds = 3;
  int onlyLevel = 0;
  std::optional<int> characterLevel;
  uint64_t huntSeconds = 60;
  std::optional<int> difficulty;
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--seeds")) seeds = std::stoull(argv[++i]);
    else if (!std::strcmp(argv[i], "--level")) onlyLevel = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--character-level")) characterLevel = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--difficulty")) difficulty = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--hunt-seconds")) huntSeconds = std::stoull(argv[++i]);
  }
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  std::vector<CampaignLevel> levels;
  {
    // The table is read with the engine's resource folder in place.
    engine::Engine reader({.logToFile = false});
    levels = TavrelGames::Aerowisp::Bot::ReadCampaignLevels();
  }
  std::printf("level | mode | difficulty | character level | hunter lives (s), per seed | hunter score 30 s / at the end |"
              " fly-through score 30 s | fly-through lives (s) | fly-through furthest x\n");
  std::fflush(stdout);  // before the runs fork
  for (CampaignLevel level : levels) {
    if (onlyLevel && level.level != onlyLevel) continue;
    if (characterLevel) level.entryCharacterLevel = *characterLevel;
    if (difficulty) level.difficulty = *difficulty;
    std::string lives, hunterScores, flyScores, flyLives, flyFurthest;
    for (uint64_t seed = 1; seed <= seeds; ++seed) {
      const auto hunter = PlayApart(level, BotStyle::Hunt, seed, huntSeconds);
      const auto flier = PlayApart(level, BotStyle::FlyThrough, seed, 30);
      if (!hunter || !flier) {
        std::fprintf(stderr, "campaign_bench: a run of level %d failed\n", level.level);
        return 1;
      }
      const char* sep = seed == 1 ? "" : ", ";
      lives += sep + Lived(hunter->firstDeathSeconds, huntSeconds);
      hunterScores += sep + std::to_string(hunter->scoreAt30) + " / " + std::to_string(hunter->scoreAtEnd);
      flyScores += sep + std::to_string(flier->scoreAt30);
      flyLives += sep + Lived(flier->firstDeathSeconds, 30);
      flyFurthest += sep + std::to_string(static_cast<int>(flier->furthestX));
    }
    std::printf("%d | %s | %d | %d | %s | %s | %s | %s | %s\n", level.level,
                aerowisp::kLevelModeNames[static_cast<int>(level.mode)], level.difficulty, level.entryCharacterLevel,
                lives.c_str(), hunterScores.c_str(), flyScores.c_str(), flyLives.c_str(), flyFurthest.c_str());
    std::fflush(stdout);
  }
  return 0;
}
