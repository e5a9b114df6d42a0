// A level run's record, end to end through the game program: the bot plays level 1
// for a registered player, the new best's record goes to the upload endpoint, and
// --verify plays it again in a new process to the same score and checksums.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include "TestFolder.h"
#include "UploadAnswerer.h"
#include "engine/replay/ReplayArchive.h"
#include "engine/replay/WorldChecksum.h"
#include "game/persistence/ByteConversions.h"
#include "game/persistence/Savegame.h"

namespace {

namespace fs = std::filesystem;

constexpr int kUserId = 7;
// Seed 2: the bot dies in level 1 and presses retry, so the level is left with a new best.
constexpr const char* kBotRun = "--headless --no-render --bot --seed 2";

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
  double seconds = 0;
};

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

Outcome RunGame(const std::string& arguments, const fs::path& folder) {
  const std::string command = "AEROWISP_ASSET_DIR='" + std::string(AW_ASSET_DIR) + "' timeout 300 '" + AW_GAME_BINARY +
                              "' " + arguments + " >'" + (folder / "out.txt").string() + "' 2>'" +
                              (folder / "err.txt").string() + "'";
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(folder / "out.txt"), ReadText(folder / "err.txt"),
          seconds};
}

// "level 1, mode Arena, score 1234, checksum 0123456789abcdef, frames 900"
struct VerifyLine {
  std::string level, mode;
  long long score = -1;
  std::string checksum;
  unsigned long long frames = 0;
};

std::optional<VerifyLine> ParseLine(const std::string& out) {
  static const std::regex line(R"(^level (\d+), mode (\w+), score (\d+), checksum ([0-9a-f]{16}), frames (\d+)\n$)");
  std::smatch m;
  if (!std::regex_match(out, m, line)) return std::nullopt;
  return VerifyLine{m[1], m[2], std::stoll(m[3]), m[4], std::stoull(m[5])};
}

long long QueryNumber(const std::string& target, const std::string& name) {
  std::smatch m;
  if (!std::regex_search(target, m, std::regex("[?&]" + name + "=(\\d+)"))) return -1;
  return std::stoll(m[1]);
}

class LevelRecord : public testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(folder_);
    fs::create_directories(data_ / "aer");
    TavrelGames::Aerowisp::Data::Savegame savegame;
    savegame.SetId(kUserId);
    savegame.SetName(std::string("Wisp"));
    savegame.SetDownloadCode(std::string("SECRET-CODE"));
    const auto bytes = TavrelGames::Aerowisp::Data::ObjectToByteArray(savegame);
    WriteText(data_ / "aer" / "savegame.xxx", std::string(bytes.begin(), bytes.end()));
  }
  void TearDown() override { fs::remove_all(folder_); }

  Outcome PlayBot(const aw_test::UploadAnswerer& answerer, const std::string& frames = "6000") {
    return RunGame(std::string(kBotRun) + " --frames " + frames + " --data-dir '" + data_.string() + "' --api-base '" +
                       answerer.Base() + "'",
                   folder_);
  }
  Outcome Verify(const std::string& record) {
    WriteText(folder_ / "run.awrz", record);
    return RunGame("--verify '" + (folder_ / "run.awrz").string() + "'", folder_);
  }
  fs::path Pending() const { return data_ / "replay-uploads" / "level-1"; }

  fs::path folder_ = aw_test::ProcessTempFolder("aerowisp-level-record");
  fs::path data_ = folder_ / "data";
};

}  // namespace

TEST_F(LevelRecord, ANewBestsRecordIsUploadedAndVerifiesToItsScore) {
  aw_test::UploadAnswerer answerer;
  const Outcome run = PlayBot(answerer);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto uploads = answerer.Uploads();
  ASSERT_EQ(uploads.size(), 1u) << run.err;
  const aw_test::SeenUpload& upload = uploads.front();
  EXPECT_EQ(QueryNumber(upload.target, "userid"), kUserId) << upload.target;
  EXPECT_EQ(QueryNumber(upload.target, "levelid"), 1) << upload.target;
  EXPECT_TRUE(std::regex_match(upload.key, std::regex("[0-9a-f]{64}"))) << upload.key;
  EXPECT_EQ(upload.key, ReadText(data_ / "replay-key")) << "the key is kept";
  EXPECT_EQ(run.err.find(upload.key), std::string::npos) << "the key is never logged";
  EXPECT_EQ(upload.contentType, "application/octet-stream");
  EXPECT_FALSE(fs::exists(Pending())) << "an accepted upload is not kept";

  const engine::Replay replay = engine::UnpackReplay(upload.body);
  EXPECT_EQ(replay.header.scene, "1");
  EXPECT_EQ(replay.header.settings.at("level"), "1");
  ASSERT_EQ(replay.header.files.size(), 1u);
  const std::string& savegame = replay.header.files.front().content;
  EXPECT_EQ(savegame.find("Wisp"), std::string::npos) << "the record names no player";
  EXPECT_EQ(savegame.find("SECRET-CODE"), std::string::npos) << "and carries no transfer code";

  const Outcome verified = Verify(upload.body);
  ASSERT_EQ(verified.exitCode, 0) << verified.out << verified.err;
  const auto line = ParseLine(verified.out);
  ASSERT_TRUE(line) << verified.out;
  EXPECT_EQ(line->level, "1");
  EXPECT_EQ(line->mode, "Arena");
  EXPECT_EQ(line->score, QueryNumber(upload.target, "score")) << "the replayed score is the claimed one";
  EXPECT_GT(line->score, 0);
  EXPECT_EQ(line->frames, replay.lastFrame);
  EXPECT_EQ(line->checksum, engine::ChecksumText(replay.checksums.back().checksum));
}
