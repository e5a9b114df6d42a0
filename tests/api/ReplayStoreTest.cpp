// The replays, their keys and the verification queue in each store.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "tests/api/FakeVerifier.h"
#include "tests/api/TestStores.h"
#include "tools/api-server/ApiStore.h"
#include "tools/api-server/PgConnection.h"

namespace {

using apiserver::ApiStore;
using State = apiserver::ApiStore::ReplayState;
using testing_api::StoreKind;
using testing_api::TestRecord;
using namespace std::chrono_literals;

// Runs the same replay tests on each kind of store, through the ApiStore interface. A test adds
// replays, leases their jobs with TakeVerifyJob, settles them with FinishVerifyJob or
// RetryVerifyJob, and then reads the outcome back through FindReplay and the score and position
// queries. SetUp opens a fresh store for each test, so user and replay ids start anew. The last
// test stands outside the fixture, because it needs two stores open on one PostgreSQL.
class ReplayStoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  // An empty location means this kind of store is not available here. GTEST_SKIP returns from
  // SetUp and keeps the test body from running, so no test meets the null store.
  void SetUp() override {
    location = testing_api::FreshStore(GetParam(), file.path);
    if (location.empty()) GTEST_SKIP() << testing_api::WhyNoStore();
    store = apiserver::OpenApiStore(location);
  }

  // Adds a replay past the HTTP layer, so no key has to be bound first. The user's id is part of
  // the record, so a test can tell whose bytes a job carries.
  std::int64_t Upload(std::int64_t user, std::int64_t level, std::int64_t score) {
    return store->AddReplay({user, level, score, TestRecord("run of " + std::to_string(user))});
  }

  // Members are destroyed in reverse order, so the store is closed before the file object beneath
  // it goes.
  testing_api::TemporarySqliteFile file{"replay-store-test"};
  std::string location;
  std::unique_ptr<ApiStore> store;
};

// BindReplayKey answers with the key that is bound after the call, not with whether the given one
// was taken. A caller has to compare the answer with its own key to know if it may upload.
TEST_P(ReplayStoreTest, BindsTheFirstKeyOfAUserAndKeepsIt) {
  const auto user = store->CreateUser().id;
  const std::string first(64, 'a'), second(64, 'b');
  EXPECT_EQ(store->BindReplayKey(user, first), first);
  EXPECT_EQ(store->BindReplayKey(user, second), first) << "a bound key stays";
  EXPECT_EQ(store->BindReplayKey(store->CreateUser().id, second), second) << "each user binds its own";
  EXPECT_EQ(store->BindReplayKey(999, first), std::nullopt) << "unknown user";
}

// Devices uploading for one user at the same moment: one key wins, and every one of them is told which.
TEST_P(ReplayStoreTest, KeysBoundAtTheSameMomentAgreeOnTheWinner) {
  for (int round = 0; round < 10; ++round) {
    const auto user = store->CreateUser().id;
    // One slot per thread, sized before the first thread starts: each thread writes only its own
    // element, so no lock is needed.
    std::vector<std::optional<std::string>> bound(8);
    std::vector<std::thread> devices;
    // Thread i offers 64 times the letter 'a' + i, from 'a' to 'h'. The keys all differ, so equal
    // answers mean that one binding won.
    for (std::size_t i = 0; i < bound.size(); ++i)
      devices.emplace_back([&, i] { bound[i] = store->BindReplayKey(user, std::string(64, static_cast<char>('a' + i))); });
    for (auto& device : devices) device.join();
    // Checked first, since eight empty answers would equal each other and pass the loop below.
    ASSERT_TRUE(bound[0]) << "round " << round;
    for (const auto& answer : bound) EXPECT_EQ(answer, bound[0]) << "round " << round;
  }
}

TEST_P(ReplayStoreTest, AnUploadCountsAsAnUnverifiedScoreUntilItsJobPasses) {
  const auto alice = store->CreateUser().id, bob = store->CreateUser().id;
  // Bob's score comes without a replay, so it has to stay out of every verified answer below.
  ASSERT_TRUE(store->SubmitScore(bob, 1, 500));
  const auto replay = Upload(alice, 1, 900);
  EXPECT_EQ(store->BestScore(1)->score, 900) << "kept like sethighscore";
  EXPECT_EQ(store->BestVerifiedScore(1), std::nullopt);
  EXPECT_EQ(store->VerifiedPosition(1, alice), 0);
  EXPECT_EQ(store->RecordReplay(1, false), std::nullopt) << "no verified replay backs the top score";

  // The lease is far longer than the test takes, so the empty second take below is due to the
  // lease being held and not to an empty queue.
  const auto job = store->TakeVerifyJob(60s);
  ASSERT_TRUE(job);
  EXPECT_EQ(job->replayId, replay);
  EXPECT_EQ(job->levelId, 1);
  EXPECT_EQ(job->score, 900);
  EXPECT_EQ(job->attempt, 1);
  EXPECT_EQ(job->bytes, TestRecord("run of " + std::to_string(alice)));
  EXPECT_FALSE(store->TakeVerifyJob(60s)) << "the one job is leased";
  ASSERT_TRUE(store->FinishVerifyJob(*job, State::Verified, ""));

  const auto stored = store->FindReplay(replay);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->state, State::Verified);
  EXPECT_EQ(stored->attempts, 1);
  EXPECT_EQ(stored->userId, alice);
  EXPECT_EQ(store->BestVerifiedScore(1)->score, 900);
  EXPECT_EQ(store->VerifiedPosition(1, alice), 1);
  EXPECT_EQ(store->VerifiedPosition(1, bob), 0) << "bob's score has no replay";
  const auto record = store->RecordReplay(1, false);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->replayId, replay);
  EXPECT_EQ(record->score, 900);
  EXPECT_FALSE(store->TakeVerifyJob(60s)) << "nothing left";
}

// The top score is an unverified one: the record answer has no replay, unless only verified
// scores count, where the verified one below it is the record.
TEST_P(ReplayStoreTest, VerifiedOnlyRanksAndRecordsCountOnlyVerifiedScores) {
  const auto honest = store->CreateUser().id, cheat = store->CreateUser().id, third = store->CreateUser().id;
  const auto honestRun = Upload(honest, 4, 700);
  const auto thirdRun = Upload(third, 4, 300);
  Upload(cheat, 4, 9999);
  // The jobs may come in any order: the verdict is chosen by replay id, not by the turn of the
  // loop.
  for (int i = 0; i < 3; ++i) {
    const auto job = store->TakeVerifyJob(60s);
    ASSERT_TRUE(job);
    const bool genuine = job->replayId == honestRun || job->replayId == thirdRun;
    store->FinishVerifyJob(*job, genuine ? State::Verified : State::Rejected, genuine ? "" : "score 9999 claimed, 1 reproduced");
  }
  EXPECT_EQ(store->BestScore(4)->score, 9999) << "the rejected score stays, marked";
  // All scores count here: 9999, 700, 300, so the honest 700 is second.
  EXPECT_EQ(store->Position(4, honest), 2);
  EXPECT_EQ(store->RecordReplay(4, false), std::nullopt);

  EXPECT_EQ(store->BestVerifiedScore(4)->score, 700);
  // With the rejected 9999 left out, 700 is first and 300 second. Position 0 stands for a user
  // without a verified score.
  EXPECT_EQ(store->VerifiedPosition(4, honest), 1);
  EXPECT_EQ(store->VerifiedPosition(4, third), 2);
  EXPECT_EQ(store->VerifiedPosition(4, cheat), 0);
  const auto record = store->RecordReplay(4, true);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->replayId, honestRun);
  // The cheat's replay was the third upload, so its id is two above the first. This relies on a
  // store that numbers replays one by one.
  EXPECT_EQ(store->FindReplay(honestRun + 2)->reason, "score 9999 claimed, 1 reproduced");
}

// A worker that dies holds its job only until the lease runs out; the next take counts the
// attempt, a finish by the dead worker's take changes nothing, and after the last attempt the
// job is failed instead of taken.
TEST_P(ReplayStoreTest, AJobWhoseWorkerDiedIsTakenAgainUntilItsAttemptsRunOut) {
  const auto replay = Upload(store->CreateUser().id, 2, 100);
  const auto first = store->TakeVerifyJob(300ms);
  ASSERT_TRUE(first);
  EXPECT_FALSE(store->TakeVerifyJob(300ms));
  // Outlasts the 300 ms lease by 100 ms, so the next take finds it expired.
  std::this_thread::sleep_for(400ms);
  const auto second = store->TakeVerifyJob(300ms);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->replayId, replay);
  EXPECT_EQ(second->attempt, 2);
  EXPECT_FALSE(store->FinishVerifyJob(*first, State::Verified, "")) << "the stale take";
  // A leased job still reads as Queued; the state changes only with a verdict or with the last
  // attempt.
  EXPECT_EQ(store->FindReplay(replay)->state, State::Queued);

  // Giving a job back ends its lease at once but does not return the attempt: the next take is
  // number 3, not 2.
  store->RetryVerifyJob(*second, "verifier ended by signal 9");
  const auto third = store->TakeVerifyJob(300ms);
  ASSERT_TRUE(third) << "given back at once";
  EXPECT_EQ(third->attempt, 3);
  std::this_thread::sleep_for(400ms);
  EXPECT_FALSE(store->TakeVerifyJob(300ms)) << "three attempts are all";
  const auto failed = store->FindReplay(replay);
  EXPECT_EQ(failed->state, State::Failed);
  // The third attempt ended without a word, so the reason still carries what was given with the
  // second.
  EXPECT_EQ(failed->reason, "no verdict after 3 attempts: verifier ended by signal 9");
  EXPECT_EQ(failed->attempts, 3);
}

TEST_P(ReplayStoreTest, AJobGivenBackAfterItsLastAttemptFails) {
  const auto replay = Upload(store->CreateUser().id, 2, 100);
  // The loop follows the constant, but the expected reason below spells out 3; changing the
  // constant means changing that text too.
  for (int attempt = 1; attempt <= ApiStore::kMaxVerifyAttempts; ++attempt) {
    const auto job = store->TakeVerifyJob(60s);
    ASSERT_TRUE(job) << "attempt " << attempt;
    store->RetryVerifyJob(*job, "verifier took longer than 10000 ms");
  }
  EXPECT_FALSE(store->TakeVerifyJob(60s));
  EXPECT_EQ(store->FindReplay(replay)->state, State::Failed);
  EXPECT_EQ(store->FindReplay(replay)->reason, "no verdict after 3 attempts: verifier took longer than 10000 ms");
}

// A store of the previous schema (4) with its scores: the migration adds the replays and keeps them.
TEST_P(ReplayStoreTest, AStoreOfThePreviousSchemaMigrates) {
  const auto user = store->CreateUser().id;
  ASSERT_TRUE(store->SubmitScore(user, 1, 42));
  // Closes the store before its tables are changed from outside.
  store.reset();
  const std::string back =
      "DROP TABLE verified_scores; DROP TABLE replays; DROP TABLE user_keys; UPDATE schema_version SET version = 4;";
  if (GetParam() == StoreKind::Sqlite) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(location.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, back.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  } else {
    apiserver::PgConnection(location).Execute(back);
  }
  // Opening the store is what runs the migration. The upload below then needs the new tables, and
  // its 50 has to replace the 42 kept from before.
  store = apiserver::OpenApiStore(location);
  EXPECT_EQ(store->BestScore(1)->score, 42);
  const auto replay = Upload(user, 1, 50);
  EXPECT_EQ(store->FindReplay(replay)->state, State::Queued);
  EXPECT_EQ(store->BestScore(1)->score, 50);
}

AW_FOR_EACH_STORE(ReplayStoreTest);

// Two workers, each with connections of its own, take jobs from one PostgreSQL at the same
// moment: every job goes to exactly one of them, in each of 15 rounds.
TEST(PostgresVerifyQueueTest, TwoWorkersNeverTakeTheSameJob) {
  const std::string location = testing_api::FreshStore(StoreKind::Postgres);
  if (location.empty()) GTEST_SKIP() << testing_api::WhyNoStore();
  // Two separate stores, so nothing held in one object's memory can keep the workers apart; the
  // database has to.
  const auto first = apiserver::OpenApiStore(location), second = apiserver::OpenApiStore(location);
  const auto user = first->CreateUser().id;
  constexpr int kJobs = 12;
  for (int round = 0; round < 15; ++round) {
    std::set<std::int64_t> uploaded;
    // The round serves as the level and i as the score; only the returned ids matter to the check.
    for (int i = 0; i < kJobs; ++i) uploaded.insert(first->AddReplay({user, round, i, TestRecord("r")}));
    std::vector<std::int64_t> taken[2];
    auto work = [&](ApiStore& store, std::vector<std::int64_t>& into) {
      while (const auto job = store.TakeVerifyJob(60s)) {
        into.push_back(job->replayId);
        store.FinishVerifyJob(*job, State::Verified, "");
      }
    };
    // std::thread copies its arguments, so the store and the list are passed with std::ref to
    // reach the originals.
    std::thread one(work, std::ref(*first), std::ref(taken[0]));
    std::thread two(work, std::ref(*second), std::ref(taken[1]));
    one.join();
    two.join();
    std::vector<std::int64_t> all = taken[0];
    all.insert(all.end(), taken[1].begin(), taken[1].end());
    std::sort(all.begin(), all.end());
    // The set shows that no job was lost, the size that none was taken twice: with 12 uploads and
    // one taken twice, the set still holds 12 ids but the list 13.
    EXPECT_EQ(std::set<std::int64_t>(all.begin(), all.end()), uploaded) << "round " << round;
    EXPECT_EQ(all.size(), uploaded.size()) << "round " << round << ": a job taken twice";
  }
}

}  // namespace
