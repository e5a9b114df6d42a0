// The game as a program: a seeded bot run with a retry in it (the level reloads in
// the background) is the same run every time, and its recording plays back to the
// same summary and the same world state.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

#include "TestFolder.h"
#include "engine/replay/ReplayFile.h"

namespace {

namespace fs = std::filesystem;

// Long enough for the bot to die once and play on after the retry.
// Seed 2: its run has a death, so the recording goes through a retry.
constexpr const char* kBotRun = "--headless --no-render --bot --seed 2 --frames 6000";

// What one run of the game left behind. An exit code of -1 means the shell itself did not end
// normally, so no real exit code can be confused with it.
struct Outcome {
  int exitCode = -1;
  std::string out;  // standard output, then standard error
};

// A run that does not end within the time-out counts as exit code 124.
Outcome RunGame(const std::string& arguments, const fs::path& folder, const std::string& environment = "") {
  // Each run overwrites this file, which is why the text is copied into the returned Outcome: an
  // earlier result stays intact after a later run. The folder must exist already, since the shell
  // creates the file but not its folder.
  const fs::path output = folder / "output.txt";
  // The environment assignments stand before the command, so they reach the game through timeout.
  // Single quotes let the paths hold spaces, but a single quote inside a path would end the
  // quoting early. The 2>&1 has to follow the file redirect, or errors would miss the file.
  const std::string command = environment + " AEROWISP_ASSET_DIR='" + AW_ASSET_DIR + "' timeout 300 '" +
                              AW_GAME_BINARY + "' " + arguments + " >'" + output.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(output);
  std::stringstream text;
  text << in.rdbuf();
  // std::system returns a wait status, not the exit code: on Linux an exit code of 3 arrives as
  // 768, and WEXITSTATUS turns it back into 3.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// A bot run from an empty data folder, recorded to `replay`.
Outcome RecordBotRun(const fs::path& folder, const fs::path& replay) {
  // Files left by an earlier run could change the next one. The recordings lie beside this folder,
  // not in it, so the first survives while the second is made.
  fs::remove_all(folder / "data");
  return RunGame(std::string(kBotRun) + " --data-dir '" + (folder / "data").string() + "' --record '" +
                     replay.string() + "'",
                 folder);
}

// Finds the first line that begins with `start`, or gives an empty string if there is none.
// Searching backwards from position 0 can match only at the start of the line.
std::string Line(const std::string& out, const std::string& start) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(start, 0) == 0) return line;
  return "";
}

// The text after the last space: "a b c" gives "c". Without a space, rfind gives npos, adding 1
// wraps it to 0, and the whole line comes back; an empty line stays empty.
std::string ChecksumOf(const std::string& line) { return line.substr(line.rfind(' ') + 1); }

class BotReplay : public testing::Test {
 protected:
  void SetUp() override {
    // Clears what a run that ended before TearDown may have left.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_ = aw_test::ProcessTempFolder("aerowisp-bot-replay");
};

}  // namespace

TEST_F(BotReplay, TheSameSeedGivesTheSameRunThroughARetry) {
  const Outcome first = RecordBotRun(folder_, folder_ / "first.awreplay");
  const Outcome second = RecordBotRun(folder_, folder_ / "second.awreplay");
  ASSERT_EQ(first.exitCode, 0) << first.out;
  ASSERT_EQ(second.exitCode, 0) << second.out;
  const std::string summary = Line(first.out, "frames 6000,");
  // Two missing summaries would compare equal below, so the first must be known to exist.
  ASSERT_NE(summary, "") << first.out;
  // The space before the 0 matters: "deaths 10," does not contain "deaths 0,", so a run with ten
  // deaths still counts.
  ASSERT_EQ(summary.find("deaths 0,"), std::string::npos) << "the run needs a retry in it: " << summary;
  EXPECT_EQ(Line(second.out, "frames 6000,"), summary);
  const std::string recorded = Line(first.out, "recorded 6000 frames");
  ASSERT_NE(recorded, "") << first.out;
  EXPECT_EQ(ChecksumOf(Line(second.out, "recorded 6000 frames")), ChecksumOf(recorded));
}

TEST_F(BotReplay, ARecordedRunPlaysBackToTheSameSummaryAndState) {
  const fs::path replay = folder_ / "run.awreplay";
  const Outcome recording = RecordBotRun(folder_, replay);
  ASSERT_EQ(recording.exitCode, 0) << recording.out;

  // No seed, bot or data folder is given here, so playback has to take what it needs from the
  // replay file.
  const Outcome played = RunGame("--headless --no-render --replay '" + replay.string() + "'", folder_);
  ASSERT_EQ(played.exitCode, 0) << played.out;
  EXPECT_EQ(Line(played.out, "frames 6000,"), Line(recording.out, "frames 6000,"));
  // Only the checksums are compared, because the two lines begin with different words.
  EXPECT_EQ(ChecksumOf(Line(played.out, "replayed 6000 frames")),
            ChecksumOf(Line(recording.out, "recorded 6000 frames")));
}

TEST_F(BotReplay, ARunInAnotherModeReplaysInThatMode) {
  const fs::path replay = folder_ / "escape.awreplay";
  const Outcome recording =
      RunGame("--headless --no-render --bot --seed 1 --frames 900 --mode Escape --data-dir '" +
                  (folder_ / "data").string() + "' --record '" + replay.string() + "'",
              folder_);
  ASSERT_EQ(recording.exitCode, 0) << recording.out;
  // The mode is left out on purpose: the checksums below can be matched only with the mode stored
  // in the recording.
  const Outcome played = RunGame("--headless --no-render --replay '" + replay.string() + "'", folder_);
  ASSERT_EQ(played.exitCode, 0) << played.out;
  EXPECT_EQ(ChecksumOf(Line(played.out, "replayed 900 frames")), ChecksumOf(Line(recording.out, "recorded 900 frames")));

  engine::Replay unknown = engine::ReadReplayFile(replay);
  unknown.header.settings["mode"] = "Sideways";
  engine::WriteReplayFile(replay, unknown);
  const Outcome refused = RunGame("--headless --no-render --replay '" + replay.string() + "'", folder_);
  EXPECT_EQ(refused.exitCode, 1) << refused.out;
  EXPECT_NE(refused.out.find("a mode this build does not know: \"Sideways\""), std::string::npos) << refused.out;
}

TEST_F(BotReplay, AReplayThatNoLongerMatchesStopsAndNamesTheFrame) {
  const fs::path replay = folder_ / "run.awreplay";
  ASSERT_EQ(RecordBotRun(folder_, replay).exitCode, 0);
  // As if an older build had reached another state by frame 120.
  engine::Replay older = engine::ReadReplayFile(replay);
  older.header.buildVersion = "0.0.9 older";
  // Flipping the lowest bit always gives a different value, whatever was recorded. The frame must
  // be one that has a checksum; otherwise nothing changes and the run would not stop there.
  for (engine::ReplayChecksum& c : older.checksums)
    if (c.frame == 120) c.checksum ^= 1;
  engine::WriteReplayFile(replay, older);

  const Outcome played = RunGame("--headless --no-render --replay '" + replay.string() + "'", folder_);
  // Exit code 3 marks a run that started and then diverged, unlike the 1 of a refused file. The
  // other build version alone is only reported, and playback still goes on to frame 120.
  EXPECT_EQ(played.exitCode, 3) << played.out;
  EXPECT_NE(played.out.find("The replay was recorded by build \"0.0.9 older\""), std::string::npos) << played.out;
  EXPECT_NE(played.out.find("no longer matches at frame 120 (recorded by build \"0.0.9 older\")"), std::string::npos)
      << played.out;
}

TEST_F(BotReplay, ABadReplayFileIsRefusedWithAReason) {
  const fs::path replay = folder_ / "bad.awreplay";
  // The temporary stream closes at the end of this statement, so all five bytes are in the file
  // before the game opens it.
  std::ofstream(replay) << "AWRP\x01";
  const Outcome played = RunGame("--headless --no-render --replay '" + replay.string() + "'", folder_);
  EXPECT_EQ(played.exitCode, 1) << played.out;
  EXPECT_NE(played.out.find("is damaged: the file ends inside the header"), std::string::npos) << played.out;
}

// One way to spoil a replay. `name` becomes part of the test name, so it must be unique and free
// of spaces; `reason` is a piece of the expected output. GoogleTest finds PrintTo through the type
// and prints the name instead of raw bytes.
struct HostileReplay {
  const char* name;
  std::function<void(engine::Replay&)> damage;
  const char* reason;
  friend void PrintTo(const HostileReplay& r, std::ostream* os) { *os << r.name; }
};

// BotReplay is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class HostileReplayTest : public BotReplay, public testing::WithParamInterface<HostileReplay> {};

// Refused before anything runs: exit 1 with the reason, and no replay folder is left in the temporary folder.
TEST_P(HostileReplayTest, IsRefusedWithTheReasonAndLeavesNoFolderBehind) {
  engine::Replay replay;
  replay.header.buildVersion = "hostile";
  replay.header.scene = "MainMenu";
  replay.lastFrame = 30;
  replay.checksums.push_back({30, 0});
  // Damage comes last so that a case can replace any of the values set above.
  GetParam().damage(replay);
  const fs::path file = folder_ / "hostile.awreplay";
  engine::WriteReplayFile(file, replay);
  // A folder of its own, since folder_ already holds the replay and the output and could never be
  // empty.
  const fs::path temporary = folder_ / "tmp";
  fs::create_directories(temporary);

  const Outcome played = RunGame("--headless --no-render --replay '" + file.string() + "'", folder_,
                                 "TMPDIR='" + temporary.string() + "'");
  EXPECT_EQ(played.exitCode, 1) << played.out;
  EXPECT_NE(played.out.find(GetParam().reason), std::string::npos) << played.out;
  // The message is evaluated only when the check fails, so the iterator is not read on an empty
  // folder.
  EXPECT_TRUE(fs::is_empty(temporary)) << fs::directory_iterator(temporary)->path();
}

INSTANTIATE_TEST_SUITE_P(
    Replays, HostileReplayTest,
    testing::Values(
        HostileReplay{"AFileWhereAFolderIsNeeded",
                      [](engine::Replay& r) {
                        r.header.files = {{"aer", "x"}, {"aer/savegame.xxx", "y"}};
                      },
                      "the replay names \"aer\" both as a file and as a folder"},
        HostileReplay{"AFolderWhereAFileIsNeeded",
                      [](engine::Replay& r) {
                        // The same clash in reverse order: a check that looks only for a file
                        // listed before its folder would miss it.
                        r.header.files = {{"aer/savegame.xxx", "y"}, {"aer", "x"}};
                      },
                      "the replay names \"aer\" both as a file and as a folder"},
        HostileReplay{"TheSameFileTwice",
                      [](engine::Replay& r) {
                        // The two spellings differ as text but name one file, so comparing the raw
                        // strings would not find the repeat.
                        r.header.files = {{"aer/savegame.xxx", "y"}, {"aer/./savegame.xxx", "x"}};
                      },
                      "the replay names the file \"aer/savegame.xxx\" twice"},
        HostileReplay{"APathTwoThousandFoldersDeep",
                      [](engine::Replay& r) {
                        std::string deep;
                        // Gives 2000 folders with one-letter names, 4001 characters with the final
                        // "f", so depth is at fault and not the length of a name.
                        for (int i = 0; i < 2000; ++i) deep += "d/";
                        r.header.files = {{deep + "f", "x"}};
                      },
                      "a file path deeper than"},
        HostileReplay{"ANameLongerThanAFileSystemTakes",
                      [](engine::Replay& r) { r.header.files = {{std::string(300, 'n'), "x"}}; },
                      "a file name longer than"},
        HostileReplay{"ALastFrameThatNeverComes",
                      [](engine::Replay& r) {
                        // 2^63 is one more than a signed 64-bit integer can hold. The checksum
                        // moves to the same frame, so the replay still ends on a checksum.
                        r.lastFrame = uint64_t(1) << 63;
                        r.checksums = {{r.lastFrame, 0}};
                      },
                      "ends at frame 9223372036854775808, beyond the longest run a replay may hold"}),
    [](const testing::TestParamInfo<HostileReplay>& info) { return info.param.name; });
