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

#include "GameRun.h"
#include "TestFolder.h"
#include "UploadAnswerer.h"
#include "engine/replay/ReplayArchive.h"
#include "engine/replay/WorldChecksum.h"
#include "game/persistence/ByteConversions.h"
#include "game/persistence/Savegame.h"

namespace {

namespace fs = std::filesystem;

using namespace aw_records_test;

// Written into the savegame by WriteSavegame and expected back as the userid of the uploads.
constexpr int kUserId = 7;
// Seed 2 (PlayBot's): the bot dies in level 1 and presses retry, so the level is left with a new best.

class LevelRecord : public testing::Test {
 protected:
  // The folder is cleared here as well as in TearDown, so leftovers of an aborted run cannot count
  // as this test's. Writing the savegame also creates folder_ again, which RunGame needs for its
  // output files.
  void SetUp() override {
    fs::remove_all(folder_);
    WriteSavegame(1);
  }
  void WriteSavegame(int healthLevel) { WritePlayerSavegame(data_, kUserId, healthLevel); }
  void TearDown() override { fs::remove_all(folder_); }

  // Frames and seed are pasted into the command line as text, so the seed argument carries its own
  // "--seed". Runs within one test share data_, so a later run starts from the savegame and kept
  // uploads the earlier one left.
  Outcome PlayBot(const std::string& apiBase, const std::string& frames = "4500",
                  const std::string& seed = "--seed 2") {
    return RunGame(std::string(kBotRun) + " " + seed + " --frames " + frames + " --data-dir '" + data_.string() + "' --api-base '" +
                       apiBase + "'",
                   folder_);
  }
  // Writes the packed bytes to a file and has a new process verify them. This overwrites out.txt
  // and err.txt of the run before, whose Outcome already holds its own copies.
  Outcome Verify(const std::string& record) {
    WriteText(folder_ / "run.awrz", record);
    return RunGame("--verify '" + (folder_ / "run.awrz").string() + "'", folder_);
  }
  fs::path Pending() const { return data_ / "replay-uploads" / "level-1"; }

  fs::path folder_ = aw_test::ProcessTempFolder("aerowisp-level-record");
  // Built from folder_, which therefore has to be declared before it.
  fs::path data_ = folder_ / "data";
};

}  // namespace

TEST_F(LevelRecord, ANewBestsRecordIsUploadedAndVerifiesToItsScore) {
  aw_test::UploadAnswerer answerer;
  const Outcome run = PlayBot(answerer.Base());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto uploads = answerer.Uploads();
  ASSERT_EQ(uploads.size(), 1u) << run.err;
  const aw_test::SeenUpload& upload = uploads.front();
  EXPECT_EQ(QueryNumber(upload.target, "userid"), kUserId) << upload.target;
  EXPECT_EQ(QueryNumber(upload.target, "levelid"), 1) << upload.target;
  EXPECT_TRUE(std::regex_match(upload.key, std::regex("[0-9a-f]{64}"))) << upload.key;
  // The file is compared whole, so it holds the 64 digits and nothing else, not even a line break.
  EXPECT_EQ(upload.key, ReadText(data_ / "replay-key")) << "the key is kept";
  // Masks out the owner's bits; none of the six read, write and execute bits for group and others
  // may be left.
  EXPECT_EQ(fs::status(data_ / "replay-key").permissions() & (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none) << "for this user's eyes only";
  EXPECT_EQ(run.err.find(upload.key), std::string::npos) << "the key is never logged";
  EXPECT_EQ(upload.contentType, "application/octet-stream");
  EXPECT_FALSE(fs::exists(Pending())) << "an accepted upload is not kept";

  const engine::Replay replay = engine::UnpackReplay(upload.body);
  EXPECT_EQ(replay.header.scene, "1");
  EXPECT_EQ(replay.header.settings.at("level"), "1");
  // The savegame is the one file a record carries. It is searched for the very name and code that
  // WritePlayerSavegame put into the player's data.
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
  // The target has to carry a score for this to pass: QueryNumber gives -1 without one, while a
  // parsed line holds digits only and cannot be negative.
  EXPECT_EQ(line->score, QueryNumber(upload.target, "score")) << "the replayed score is the claimed one";
  EXPECT_GT(line->score, 0);
  EXPECT_EQ(line->frames, replay.lastFrame);
  // The printed checksum is that of the end of the run, so it is compared with the last one in the
  // record.
  EXPECT_EQ(line->checksum, engine::ChecksumText(replay.checksums.back().checksum));
}

// Seed 4: the bot's best comes in its second run of the level, after a retry in the
// same process, so that run's record starts from a reseeded generator and a restarted clock.
TEST_F(LevelRecord, ABestAfterARetryInTheSameProcessVerifiesInANewOne) {
  aw_test::UploadAnswerer answerer;
  const Outcome run = PlayBot(answerer.Base(), "9000", "--seed 4");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto uploads = answerer.Uploads();
  // Two uploads, because the first run of the level was a new best too and the second one beat it.
  ASSERT_EQ(uploads.size(), 2u) << run.err;
  const engine::Replay second = engine::UnpackReplay(uploads[1].body);
  EXPECT_NE(second.header.seed, 4u) << "the second run has a seed of its own";
  // The second body is verified alone, in a process that has not played the first run. Anything
  // the second run took over from the first without recording it would show up as a mismatch.
  const Outcome verified = Verify(uploads[1].body);
  ASSERT_EQ(verified.exitCode, 0) << verified.out << verified.err;
  const auto line = ParseLine(verified.out);
  ASSERT_TRUE(line) << verified.out;
  EXPECT_EQ(line->score, QueryNumber(uploads[1].target, "score"));
  EXPECT_GT(line->score, QueryNumber(uploads[0].target, "score")) << "a new best each time";
}

TEST_F(LevelRecord, ALongRunPacksSmallAndVerifiesQuickly) {
  // Replaces the savegame from SetUp, which has health level 1, so that the bot lasts long enough
  // for a long record.
  WriteSavegame(3);
  aw_test::UploadAnswerer answerer;
  const Outcome run = PlayBot(answerer.Base(), "11500", "--seed 1");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto uploads = answerer.Uploads();
  ASSERT_FALSE(uploads.empty()) << run.err;
  const engine::Replay replay = engine::UnpackReplay(uploads.front().body);
  std::printf("record of %llu frames: %zu bytes packed\n", static_cast<unsigned long long>(replay.lastFrame),
              uploads.front().body.size());
  // Five minutes at 30 frames a second are 300 * 30 = 9000 frames. The limit of 11500 given to the
  // bot leaves 2500 frames to spare.
  EXPECT_GE(replay.lastFrame, 9000u) << "a five-minute run";
  EXPECT_LT(uploads.front().body.size(), 200u * 1024);
  const Outcome verified = Verify(uploads.front().body);
  ASSERT_EQ(verified.exitCode, 0) << verified.out << verified.err;
  // The time is printed for the reader and not checked; the one hard limit is the 300 second
  // timeout in RunGame.
  std::printf("verified in %.2f s\n", verified.seconds);
  EXPECT_EQ(ParseLine(verified.out)->score, QueryNumber(uploads.front().target, "score"));
}

// One bot run's record, changed in one way each; --verify's exit code and output tell which.
struct ChangedRecord {
  // Becomes the last part of the test's name, so it may hold only letters and digits.
  const char* name;
  // Takes the good packed record and returns the bytes --verify is given to read.
  std::function<std::string(const std::string& packed)> change;
  // 0 when the run is reproduced, 2 when the input is not accepted as a level run's record, 3 when
  // playback departs from the recorded checksums, 4 when another build recorded it.
  int exitCode;
  const char* reason;  // on standard error
};

class ChangedRecordTest : public LevelRecord, public testing::WithParamInterface<ChangedRecord> {
 protected:
  // Cheap to make: a short bot run recorded whole from level 1, named as a level run's record.
  static void SetUpTestSuite() {
    // The suite's setup is static and has no fixture of its own, so one is built by hand for its
    // folder and savegame, with SetUp and TearDown called explicitly.
    ChangedRecordTest maker;
    maker.SetUp();
    const fs::path whole = maker.folder_ / "whole.awreplay";
    const Outcome run = RunGame("--headless --no-render --bot --seed 2 --scene 1 --mode Arena --frames 300 --data-dir '" +
                                    maker.data_.string() + "' --record '" + whole.string() + "'",
                                maker.folder_);
    // A failure here only leaves this function, with record_ still empty; the check at the start
    // of ExitsWithItsCode then stops each case.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    engine::Replay replay = engine::ReadReplayFile(whole);
    // Without this setting --verify turns the record away, as the WithoutItsLevel case shows.
    replay.header.settings["level"] = "1";
    record_ = engine::PackReplay(replay);
    maker.TearDown();
  }
  // TestBody is pure virtual in testing::Test, so SetUpTestSuite could not create its maker
  // without this empty one.
  void TestBody() override {}
  // Made once and shared by the cases of the suite. They get it by const reference and return a
  // changed copy.
  static inline std::string record_;
};

// Packs the changed replay properly again, so the archive stays readable and --verify has to judge
// the content. CutShort and AFlippedByte damage the packed bytes instead and fail at reading.
std::string Repacked(const std::string& packed, const std::function<void(engine::Replay&)>& change) {
  engine::Replay replay = engine::UnpackReplay(packed);
  change(replay);
  return engine::PackReplay(replay);
}

TEST_P(ChangedRecordTest, ExitsWithItsCode) {
  ASSERT_FALSE(record_.empty());
  const Outcome verified = Verify(GetParam().change(record_));
  EXPECT_EQ(verified.exitCode, GetParam().exitCode) << verified.out << verified.err;
  EXPECT_NE(verified.err.find(GetParam().reason), std::string::npos) << verified.err;
  // With 0 and 3 the record was played, so there is a result to print even when it differs from
  // the recorded one. With 2 and 4 standard output stays empty and the reason is on standard
  // error.
  if (GetParam().exitCode == 0 || GetParam().exitCode == 3) {
    EXPECT_TRUE(ParseLine(verified.out)) << "the line of what was reproduced: " << verified.out;
  } else {
    EXPECT_EQ(verified.out, "") << "no line";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Records, ChangedRecordTest,
    testing::Values(
        ChangedRecord{"Unchanged", [](const std::string& r) { return r; }, 0, ""},
        ChangedRecord{"CutShort", [](const std::string& r) { return r.substr(0, r.size() / 2); }, 2, "is not readable"},
        ChangedRecord{"AFlippedByte",
                      [](const std::string& r) {
                        std::string damaged = r;
                        // Flipping one bit is sure to change the byte, whatever it was, and keeps
                        // the size the same, so the damage has to be noticed from the content.
                        damaged[damaged.size() / 2] ^= 0x40;
                        return damaged;
                      },
                      2, "is not readable"},
        ChangedRecord{"NotARecordAtAll", [](const std::string&) { return std::string("hello"); }, 2,
                      "not a packed replay"},
        ChangedRecord{"AReplayOfAWholeRunUnpacked",
                      [](const std::string& r) { return engine::EncodeReplay(engine::UnpackReplay(r)); }, 2,
                      "not a packed replay"},
        ChangedRecord{"WithoutItsLevel",
                      [](const std::string& r) {
                        return Repacked(r, [](engine::Replay& replay) { replay.header.settings.erase("level"); });
                      },
                      2, "it is not a level run's record"},
        ChangedRecord{"InAModeThisBuildDoesNotKnow",
                      [](const std::string& r) {
                        return Repacked(r, [](engine::Replay& replay) { replay.header.settings["mode"] = "Sideways"; });
                      },
                      2, "a mode this build does not know"},
        ChangedRecord{"FromAnotherBuild",
                      [](const std::string& r) {
                        // The rest of the record stays good, so the version text alone leads to
                        // exit code 4 instead of 0.
                        return Repacked(r, [](engine::Replay& replay) { replay.header.buildVersion = "0.0.9 older"; });
                      },
                      4, "recorded by build \"0.0.9 older\""},
        ChangedRecord{"WithAChecksumItDoesNotReach",
                      [](const std::string& r) {
                        // Changes the lowest bit of one checksum halfway through, of ten the one
                        // at index 5. The input is untouched, so playback runs as recorded and
                        // only the comparison at that frame fails.
                        return Repacked(r, [](engine::Replay& replay) { replay.checksums[replay.checksums.size() / 2].checksum ^= 1; });
                      },
                      3, "no longer matches at frame"},
        ChangedRecord{"WithOtherInput",
                      [](const std::string& r) {
                        return Repacked(r, [](engine::Replay& replay) {
                          // Mirrors the sideways movement, 1 becoming -1, and leaves the recorded
                          // checksums alone. This is the reverse of the case above: here the
                          // playback itself goes another way.
                          for (engine::ReplayInputChange& change : replay.input) change.values.move.x = -change.values.move.x;
                        });
                      },
                      3, "no longer matches at frame"}),
    [](const testing::TestParamInfo<ChangedRecord>& info) { return info.param.name; });

// What a failed upload leaves behind, and whether the next level end sends it again.
struct FailedUpload {
  const char* name;
  int status;  // 0: nobody answers
  // Whether the pending file is still there after the failed run, and so also whether the second
  // run has something to send.
  bool kept;
};

class FailedUploadTest : public LevelRecord, public testing::WithParamInterface<FailedUpload> {};

TEST_P(FailedUploadTest, IsKeptAndRetriedAtTheNextLevelEndOnlyWhenItMayPass) {
  // Stays empty for status 0, where the base address points at a local port that nobody is
  // expected to answer. Otherwise it lives to the end of the test, so it is there for the whole
  // first run.
  std::optional<aw_test::UploadAnswerer> failing;
  std::string base = "http://127.0.0.1:9/v2";
  if (GetParam().status) base = failing.emplace(std::vector<int>{GetParam().status}).Base();
  // The same arguments as PlayBot's defaults, so both runs of the bot play alike and the second
  // cannot beat the best score the first one saved.
  const Outcome first = RunGame(std::string(kBotRun) + " --seed 2 --frames 4500 --data-dir '" + data_.string() +
                                    "' --api-base '" + base + "'",
                                folder_);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(fs::exists(Pending()), GetParam().kept) << first.err;

  // The same run again: no new best this time, yet its level end tries the kept upload again.
  aw_test::UploadAnswerer answerer;
  const Outcome second = PlayBot(answerer.Base());
  ASSERT_EQ(second.exitCode, 0) << second.err;
  // With no new best of its own, the second run can only send what was kept: one upload after no
  // answer, 503 or 429, none after 400 or 403, which count as final.
  EXPECT_EQ(answerer.Uploads().size(), GetParam().kept ? 1u : 0u) << second.err;
  EXPECT_FALSE(fs::exists(Pending())) << "accepted the second time";
}

INSTANTIATE_TEST_SUITE_P(Uploads, FailedUploadTest,
                         testing::Values(FailedUpload{"NoNetwork", 0, true}, FailedUpload{"ServerError", 503, true},
                                         FailedUpload{"TooManyRequests", 429, true},
                                         FailedUpload{"Refused", 400, false}, FailedUpload{"WrongKey", 403, false}),
                         [](const testing::TestParamInfo<FailedUpload>& info) { return info.param.name; });

TEST_F(LevelRecord, BadUsageOfVerifyExitsWithOne) {
  // No a.awrz is written here, yet the expected code is 1 and not the 2 of a record that cannot be
  // read: the usage is judged before the file is opened.
  for (const char* usage : {"--verify", "--verify a.awrz --record b.awreplay", "--verify a.awrz --replay b.awreplay"}) {
    const Outcome run = RunGame(usage, folder_);
    EXPECT_EQ(run.exitCode, 1) << usage << "\n" << run.err;
    EXPECT_EQ(run.out, "") << usage;
  }
  const Outcome missing = RunGame("--verify '" + (folder_ / "missing.awrz").string() + "'", folder_);
  EXPECT_EQ(missing.exitCode, 2) << missing.err;
  EXPECT_NE(missing.err.find("cannot read the record"), std::string::npos) << missing.err;
}

TEST_F(LevelRecord, KeptUploadsOfAnotherPlayerOrDamagedOnesAreDroppedNotSent) {
  // No run has created this folder yet, and WriteText does not create folders.
  fs::create_directories(Pending().parent_path());
  // A well-formed first line, but its first number, 99, is not kUserId, so the upload belongs to
  // another player.
  WriteText(Pending().parent_path() / "level-2", "aerowisp-replay-upload-1 99 2 5000\nAWRZ....");
  WriteText(Pending().parent_path() / "level-3", "not an upload at all");
  aw_test::UploadAnswerer answerer;
  const Outcome run = PlayBot(answerer.Base());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The one upload is the run's own new best for level 1; neither planted file reached the
  // answerer.
  ASSERT_EQ(answerer.Uploads().size(), 1u) << run.err;
  EXPECT_EQ(QueryNumber(answerer.Uploads().front().target, "userid"), kUserId);
  EXPECT_FALSE(fs::exists(Pending().parent_path() / "level-2")) << "another player's";
  EXPECT_FALSE(fs::exists(Pending().parent_path() / "level-3")) << "damaged";
  EXPECT_NE(run.err.find("level-3 is not a kept upload; it is removed"), std::string::npos) << run.err;
}
