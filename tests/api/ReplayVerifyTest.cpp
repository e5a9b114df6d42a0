// The verification workers with stand-in verifiers: what each answer makes of a job, on each store.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/api/FakeVerifier.h"
#include "tests/api/TestStores.h"
#include "tools/api-server/ApiStore.h"
#include "tools/api-server/VerifierProcess.h"
#include "tools/api-server/VerifyVerdict.h"
#include "tools/api-server/VerifyWorkers.h"

namespace {

using apiserver::ApiStore;
using State = apiserver::ApiStore::ReplayState;
using testing_api::FakeVerifiers;
using testing_api::Reproduces;
using testing_api::StoreKind;
using testing_api::TestRecord;
using namespace std::chrono_literals;

// Drives the verification workers with small scripts in place of the real verifier. A test adds a
// replay, VerifyNextJob takes its job, runs the programs in settings.verifiers and stores what
// came of it, and FindReplay shows the outcome. With the scripted verifier the record itself says
// how to answer, so one program covers many cases. The tests after the fixture need no store: they
// call RunVerifier and ReadVerifierLine directly.
class ReplayVerifyTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    const std::string location = testing_api::FreshStore(GetParam(), file.path);
    if (location.empty()) GTEST_SKIP() << testing_api::WhyNoStore();
    store = apiserver::OpenApiStore(location);
    user = store->CreateUser().id;
    // Generous for a script that answers at once; the test of a hanging verifier shortens it.
    settings.limits.wallClock = 5s;
  }

  // Uploads a replay whose record tells the scripted verifier what to answer, verifies the
  // next job and returns the replay as stored.
  ApiStore::StoredReplay VerifyUpload(std::int64_t level, std::int64_t claimed, const std::string& payload) {
    // VerifyNextJob takes a job from the queue, not this replay by name. The two are the same only
    // while no earlier job is waiting, so a case that leaves its job queued has to come last.
    const auto id = store->AddReplay({user, level, claimed, TestRecord(payload)});
    EXPECT_TRUE(apiserver::VerifyNextJob(*store, settings));
    return *store->FindReplay(id);
  }

  testing_api::TemporarySqliteFile file{"replay-verify-test"};
  std::unique_ptr<ApiStore> store;
  std::int64_t user = 0;
  FakeVerifiers fakes;
  apiserver::VerifySettings settings;
};

TEST_P(ReplayVerifyTest, JudgesEachAnswerOfTheVerifier) {
  settings.verifiers = {fakes.Scripted()};
  struct Case {
    const char* what;
    std::int64_t level;
    std::int64_t claimed;
    std::string payload;
    State state;
    std::string reason;
  };
  // The payload's first character is the exit code the verifier ends with: 0 for a run reproduced,
  // 1 for an error of its own, 2 for an unreadable record, 3 for checksums that differ. Only 1
  // says nothing about the replay, so only that job goes back to the queue, which is why it is the
  // last case.
  const Case cases[] = {
      {"reproduced", 1, 500, Reproduces(1, 500), State::Verified, ""},
      {"score raised by one", 1, 501, Reproduces(1, 500), State::Rejected, "score 501 claimed, 500 reproduced"},
      {"a run of another level", 1, 500, Reproduces(2, 500), State::Rejected, "a run of level 2, uploaded for level 1"},
      {"checksums not reproduced", 1, 500, "3" + Reproduces(1, 500).substr(1), State::Rejected,
       "the run does not reproduce its checksums (score 500 reproduced)"},
      {"unreadable", 1, 500, "2", State::Rejected, "not a readable record"},
      {"garbage", 1, 500, "0 \x01\x7f score 500 !!", State::Rejected, "verifier printed no result line"},
      {"line with more after it", 1, 500, Reproduces(1, 500) + " extra", State::Rejected,
       "verifier printed no result line"},
      {"internal error", 1, 500, "1", State::Queued, "verifier failed with exit code 1"},
  };
  for (const Case& c : cases) {
    const auto replay = VerifyUpload(c.level, c.claimed, c.payload);
    EXPECT_EQ(replay.state, c.state) << c.what;
    EXPECT_EQ(replay.reason, c.reason) << c.what;
    EXPECT_EQ(replay.attempts, 1) << c.what;
  }
  // Only the reproduced case counts: the 501 claimed later was rejected and must not show here.
  EXPECT_EQ(store->BestVerifiedScore(1)->score, 500);
}

TEST_P(ReplayVerifyTest, AsksTheVerifiersInTurnUntilOneKnowsTheBuild) {
  // The first verifier does not know the build, so the second is asked and its answer decides.
  settings.verifiers = {fakes.OtherBuild(), fakes.Scripted()};
  EXPECT_EQ(VerifyUpload(1, 70, Reproduces(1, 70)).state, State::Verified);

  settings.verifiers = {fakes.OtherBuild(), fakes.OtherBuild()};
  const auto unknown = VerifyUpload(1, 80, Reproduces(1, 80));
  EXPECT_EQ(unknown.state, State::UnknownBuild);
  // The verifier's own message is kept in the reason, so the build that lacks a verifier can be
  // read from the store.
  EXPECT_EQ(unknown.reason, "no verifier for its build: replay from build 0.0.9");
  EXPECT_EQ(store->BestVerifiedScore(1)->score, 70) << "kept, not counted as verified";
  EXPECT_EQ(store->BestScore(1)->score, 80);
}

// Killed in the middle of its job: the job goes back to the queue with its attempt counted,
// and the next take verifies it.
TEST_P(ReplayVerifyTest, AVerifierKilledMidJobLeavesTheJobToBeTakenAgain) {
  const std::string scripted = fakes.Scripted();
  const auto mark = fakes.StartedMark();
  // The first run finds no mark, writes its process id there and sleeps; the second finds the mark
  // and becomes the scripted verifier. exec keeps the process id, so the signal below hits the
  // very process the worker waits for.
  settings.verifiers = {fakes.Script("killed-once", "if [ -e '" + mark.string() + "' ]; then exec '" + scripted +
                                                        "' \"$@\"; fi; echo $$ > '" + mark.string() +
                                                        "'; exec sleep 600")};
  const auto id = store->AddReplay({user, 3, 900, TestRecord(Reproduces(3, 900))});
  // VerifyNextJob returns only when the verifier has ended, so it needs a thread of its own while
  // this one does the killing.
  std::thread worker([&] { apiserver::VerifyNextJob(*store, settings); });
  const auto until = std::chrono::steady_clock::now() + 5s;
  pid_t verifier = 0;
  // The mark may not exist yet or may still be empty; the id stays 0 in both cases and the file is
  // read again.
  while (std::chrono::steady_clock::now() < until && verifier == 0) {
    std::ifstream(mark) >> verifier;
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_GT(verifier, 0) << "the verifier never started";
  ::kill(verifier, SIGKILL);
  // The worker stores the outcome before it returns, so the replay is read only after the join.
  worker.join();
  const auto interrupted = store->FindReplay(id);
  EXPECT_EQ(interrupted->state, State::Queued);
  EXPECT_EQ(interrupted->reason, "verifier ended by signal 9");
  EXPECT_EQ(interrupted->attempts, 1);

  ASSERT_TRUE(apiserver::VerifyNextJob(*store, settings));
  EXPECT_EQ(store->FindReplay(id)->state, State::Verified);
  EXPECT_EQ(store->FindReplay(id)->attempts, 2);
}

// A verifier past its time is killed with everything it started; after the last attempt the
// job is failed.
TEST_P(ReplayVerifyTest, AVerifierThatHangsIsCutOffAndTheJobFailsAfterItsAttempts) {
  settings.verifiers = {fakes.Hanging()};
  settings.limits.wallClock = 300ms;
  const auto id = store->AddReplay({user, 1, 10, TestRecord("0")});
  for (int attempt = 1; attempt <= ApiStore::kMaxVerifyAttempts; ++attempt) {
    // True means that a job was taken, not that it was verified; after the last attempt there is
    // none to take and the answer is false.
    ASSERT_TRUE(apiserver::VerifyNextJob(*store, settings));
    // The process id of the child that the verifier started, not of the verifier itself.
    pid_t sleeper = 0;
    std::ifstream(fakes.StartedMark()) >> sleeper;
    ASSERT_GT(sleeper, 0);
    // SIGKILL reaches the group at once, though each member may take a moment to end.
    const auto until = std::chrono::steady_clock::now() + 2s;
    while (testing_api::Running(sleeper) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(testing_api::Running(sleeper)) << "the verifier's own child outlived it";
  }
  EXPECT_FALSE(apiserver::VerifyNextJob(*store, settings));
  const auto failed = store->FindReplay(id);
  EXPECT_EQ(failed->state, State::Failed);
  EXPECT_EQ(failed->reason, "no verdict after 3 attempts: verifier took longer than 300 ms");
}

AW_FOR_EACH_STORE(ReplayVerifyTest);

// The program gets exactly its arguments (no shell between), and the bounds are set before it runs.
TEST(VerifierProcessTest, RunsTheProgramWithItsArgumentsAndBounds) {
  FakeVerifiers fakes;
  // Prints its memory and CPU bounds and its first two arguments, writes to the error stream and
  // ends with 3, so that each part of the answer can be told apart.
  const std::string program = fakes.Script("bounds", "echo \"$(ulimit -v) $(ulimit -t) $1 $2\"; echo oops >&2; exit 3");
  // A shell would split this name at the blanks, end the command at the semicolon and expand
  // $HOME. It has to arrive as one unchanged argument.
  const std::string file = (fakes.folder / "a file; rm -rf $HOME").string();
  const auto answer = apiserver::RunVerifier(program, file, {.wallClock = 5s, .cpuSeconds = 2, .memoryBytes = 256 << 20});
  EXPECT_EQ(answer.end, apiserver::VerifierExit::End::Exited);
  EXPECT_EQ(answer.code, 3);
  // ulimit -v counts in units of 1024 bytes: 256 << 20 is 268435456 bytes, which gives 262144.
  EXPECT_EQ(answer.out, "262144 2 --verify " + file + "\n");
  EXPECT_EQ(answer.err, "oops\n");
}

TEST(VerifierProcessTest, AVerifierBusyPastItsCpuSecondsIsStopped) {
  FakeVerifiers fakes;
  const auto started = std::chrono::steady_clock::now();
  // The loop never sleeps, so it spends its one CPU second long before the 20 seconds of wall
  // clock. Ending within 10 seconds shows which of the two bounds stopped it.
  const auto answer =
      apiserver::RunVerifier(fakes.Script("spin", "while :; do :; done"), "x", {.wallClock = 20s, .cpuSeconds = 1});
  EXPECT_EQ(answer.end, apiserver::VerifierExit::End::Signalled);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

TEST(VerifierProcessTest, KeepsOnlyTheStartOfAFloodOfOutput) {
  FakeVerifiers fakes;
  // The program still has to end by itself with its output cut: if nobody read the rest, it would
  // block on a full pipe and never reach its exit.
  const auto answer = apiserver::RunVerifier(fakes.Script("flood", "head -c 10000000 /dev/zero; exit 0"), "x", {});
  EXPECT_EQ(answer.end, apiserver::VerifierExit::End::Exited);
  EXPECT_EQ(answer.out.size(), apiserver::VerifierExit::kKeptBytes);
  EXPECT_FALSE(apiserver::ReadVerifierLine(answer.out));
}

TEST(VerifierLineTest, ReadsOnlyTheLineOfTheVerifier) {
  const auto line = apiserver::ReadVerifierLine("level 3, mode Normal, score 12345, checksum 0123456789abcdef, frames 9000\n");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->level, 3);
  EXPECT_EQ(line->mode, "Normal");
  EXPECT_EQ(line->score, 12345);
  EXPECT_EQ(line->checksum, "0123456789abcdef");
  EXPECT_EQ(line->frames, 9000);
  // In turn: nothing at all, a checksum in capitals, a score of 20 digits that no 64-bit number
  // can hold, a line with only one field, and an empty mode.
  for (const char* wrong : {"", "level 3, mode Normal, score 12345, checksum 0123456789ABCDEF, frames 9000",
                            "level 3, mode Normal, score 99999999999999999999, checksum 0123456789abcdef, frames 1",
                            "score 12345", "level 3, mode , score 1, checksum 0123456789abcdef, frames 1"})
    EXPECT_FALSE(apiserver::ReadVerifierLine(wrong)) << wrong;
}

}  // namespace
