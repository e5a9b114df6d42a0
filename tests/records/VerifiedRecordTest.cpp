// A record the whole way: the bot's new best goes from the game program to the API
// server, whose verification plays it again with this very game program and counts
// it; the same record claiming one point more is kept, but rejected, and does not rank.

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <string>

#include "GameRun.h"
#include "Sanitized.h"
#include "TestFolder.h"
#include "tests/api/LocalApiServer.h"
#include "tools/api-server/VerifyWorkers.h"

namespace {

using namespace aw_records_test;
using apiserver::ApiStore;

TEST(VerifiedRecord, TheServerVerifiesABotsBestAndRejectsTheSameRunClaimingOneMore) {
  const fs::path folder = aw_test::ProcessTempFolder("aerowisp-verified-record");
  fs::remove_all(folder);
  testing_api::LocalApiServer server({.verifiedOnly = true});
  ApiStore& store = server.Store();
  const ApiStore::NewUser player = store.CreateUser();
  WritePlayerSavegame(folder / "data", player.id, 1);

  // Seed 2: the bot dies in level 1 and retries, so it leaves the level with a new best.
  const Outcome run = RunGame(std::string(kBotRun) + " --seed 2 --frames 4500 --data-dir '" + (folder / "data").string() +
                                  "' --api-base '" + server.BaseUrl() + "'",
                              folder);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto uploaded = store.FindReplay(1);
  ASSERT_TRUE(uploaded) << "the record of the best was uploaded";
  EXPECT_EQ(uploaded->state, ApiStore::ReplayState::Queued);
  ASSERT_FALSE(store.BestVerifiedScore(1)) << "nothing counts before it is verified";

  const apiserver::VerifySettings verify{
      .verifiers = {AW_GAME_BINARY},
      // A sanitized verifier reserves far more address space than it uses, and runs slower.
      .limits = {.wallClock = std::chrono::seconds(aw_test::kSanitized ? 240 : 30),
                 .cpuSeconds = aw_test::kSanitized ? 240 : 30,
                 .memoryBytes = aw_test::kSanitized ? 0 : std::size_t{1} << 30}};
  ASSERT_TRUE(apiserver::VerifyNextJob(store, verify));
  const auto verified = store.FindReplay(1);
  EXPECT_EQ(verified->state, ApiStore::ReplayState::Verified) << verified->reason;
  const auto best = store.BestVerifiedScore(1);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->score, uploaded->score);
  EXPECT_GT(best->score, 0);

  httplib::Client client("127.0.0.1", server.Port());
  const auto record = client.Get("/v2/recordreplay?levelid=1");
  ASSERT_TRUE(record);
  EXPECT_EQ(nlohmann::json::parse(record->body),
            (nlohmann::json{{"name", player.name}, {"score", uploaded->score}, {"replayid", 1}}));
  const auto bytes = client.Get("/v2/replay?id=1");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->body, std::string(uploaded->bytes.begin(), uploaded->bytes.end())) << "anyone may watch it";

  const std::string raised = "/v2/uploadreplay?userid=" + std::to_string(player.id) +
                             "&levelid=1&score=" + std::to_string(uploaded->score + 1);
  const auto upload = client.Post(raised, {{"X-Aerowisp-Key", ReadText(folder / "data" / "replay-key")}}, bytes->body,
                                  "application/octet-stream");
  ASSERT_TRUE(upload);
  ASSERT_EQ(upload->status, 202) << upload->body;
  ASSERT_TRUE(apiserver::VerifyNextJob(store, verify));
  const auto claimed = store.FindReplay(2);
  EXPECT_EQ(claimed->state, ApiStore::ReplayState::Rejected);
  EXPECT_NE(claimed->reason.find(std::to_string(uploaded->score)), std::string::npos) << claimed->reason;
  EXPECT_EQ(store.BestVerifiedScore(1)->score, uploaded->score) << "the raised claim does not rank";
  EXPECT_EQ(nlohmann::json::parse(client.Get("/v2/besthighscore?levelid=1")->body)["highscore"], uploaded->score);
  fs::remove_all(folder);
}

}  // namespace
