// Recording a run and playing it back, on the bare engine: input steers an object
// and firing drops objects at random places, so input, frames and random draws all
// show in the world's checksum.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputSources.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/replay/WorldChecksum.h"
#include "engine/time/Time.h"

namespace {

// The seed is the one setting that differs between engines, so a playback with another seed
// departs from its recording through the random draws alone.
engine::EngineConfig Config(uint64_t seed) {
  return {.seed = seed, .loadProjectSettings = false, .logToFile = false};
}

// Steers "Ship" with player 0 and drops a "Mark" at a random height while firing.
class Steering : public engine::EngineModule {
 public:
  void Animate(float seconds) override {
    engine::World& world = engine::World::Current();
    // The ship appears on the first animated frame, not when the module is added, so recording and
    // playback create it at the same point of the run. The world owns it; `ship_` only points to
    // it.
    if (!ship_) ship_ = world.CreateObject("Ship");
    const engine::InputValues& input = engine::Input::Player(0).values();
    // Full deflection moves the ship 3 units a second, so the script's first step, 0.5 seconds to
    // the right, carries it about 1.5 units.
    ship_->transform().Translate(engine::Vec3(input.move * (seconds * 3)));
    // Each firing frame takes one number from the generator, so a shot that is missing or extra
    // also shifts the heights of later marks.
    if (input.fire) world.CreateObject("Mark")->transform().SetPosition(engine::Vec2(0, engine::Random::Range(0.0f, 9.0f)));
  }

 private:
  engine::GameObject* ship_ = nullptr;
};

// The steps last 2.2 seconds and are over by frame 67 of the 120, which leaves a neutral stretch
// at the end.
const std::vector<engine::ScriptedSource::Step> kSteps = {
    {.seconds = 0.5f, .move = {1, 0}},
    {.seconds = 0.3f, .move = {0.5f, -0.25f}, .fire = true},
    {.seconds = 1.0f, .move = {0, 1}},
    {.seconds = 0.4f, .move = {-1, 0}, .fire = true},
};
constexpr int kFrames = 120;

engine::Replay Record(uint64_t seed) {
  engine::Engine engine(Config(seed));
  auto& input = engine.AddModule<engine::InputModule>(
      engine::InputSettings{.keyboard = false, .gamepad = false, .touch = false, .scripted = true});
  engine.AddModule<Steering>();
  // The recorder is added after the input and the steering, and Play() puts the player in the same
  // place. The header's seed must be the one the engine was built with.
  auto& recorder = engine.AddModule<engine::ReplayRecorder>(engine::ReplayHeader{.seed = seed, .checksumInterval = 30});
  input.scriptedSource()->Play(kSteps);
  engine.StepFrames(kFrames);
  return recorder.Recording();
}

struct Playback {
  bool finished = false;
  std::optional<std::string> mismatch;
  uint64_t finalChecksum = 0;
  uint64_t frames = 0;
};

Playback Play(const engine::Replay& replay, uint64_t seed) {
  engine::Engine engine(Config(seed));
  // With every input source off, what steers the ship can come only from the replay.
  engine.AddModule<engine::InputModule>(
      engine::InputSettings{.keyboard = false, .gamepad = false, .touch = false, .scripted = false});
  engine.AddModule<Steering>();
  auto& player = engine.AddModule<engine::ReplayPlayer>(replay);
  // The limit of 1200 frames only keeps a player that never stops from hanging the test;
  // `finished` or `frames` then shows the failure.
  engine.Run(10 * kFrames);  // the player ends the run
  return {player.finished(), player.mismatch(), player.finalChecksum(), engine::Time::FrameCount()};
}

}  // namespace

TEST(ReplayRun, APlayedBackRecordingEndsInTheRecordedState) {
  const engine::Replay recording = Record(7);
  ASSERT_EQ(recording.lastFrame, uint64_t(kFrames));
  EXPECT_EQ(recording.checksums.size(), 4u) << "every 30 frames, the last one included";
  // Four steps plus the return to neutral give at most five changes.
  EXPECT_LE(recording.input.size(), kSteps.size() + 1) << "only changes are kept";

  // Going through the file format checks as well that encoding loses nothing the simulation
  // depends on.
  const Playback played = Play(engine::DecodeReplay(engine::EncodeReplay(recording)), 7);
  EXPECT_TRUE(played.finished);
  EXPECT_EQ(played.mismatch, std::nullopt);
  EXPECT_EQ(played.frames, uint64_t(kFrames)) << "the run stops after the last recorded frame";
  EXPECT_EQ(played.finalChecksum, recording.checksums.back().checksum);
}

TEST(ReplayRun, APlaybackThatDriftsStopsAtTheFirstCheckedFrameAndSaysSo) {
  const engine::Replay recording = Record(7);

  struct Case {
    const char* what;
    engine::Replay replay;
    uint64_t seed;
    const char* frame;
  };
  engine::Replay otherInput = recording;
  otherInput.input.front().values.move.x = 0.9f;  // from frame 1 on
  // The check at frame 60 still passes because the input is the recorded one up to frame 66. The
  // ship then drifts upwards from frame 67, and frame 90 is the first check to see it.
  engine::Replay lateChange = recording;
  lateChange.input.back().values.move.y = 0.5f;  // after the script, from frame 67 until 95
  lateChange.input.push_back({95, {}});
  // The space after the number keeps "at frame 30 " from matching a longer one such as 300.
  // Another seed shows by frame 30 because firing, and with it the random draws, begins after half
  // a second.
  const Case cases[] = {
      {"another seed", recording, 8, "at frame 30 "},
      {"other input from the start", otherInput, 7, "at frame 30 "},
      {"other input late in the run", lateChange, 7, "at frame 90 "},
  };
  for (const Case& c : cases) {
    const Playback played = Play(c.replay, c.seed);
    EXPECT_FALSE(played.finished) << c.what;
    // Stops here if there is no mismatch, since the lines below dereference it.
    ASSERT_TRUE(played.mismatch) << c.what;
    EXPECT_NE(played.mismatch->find(c.frame), std::string::npos) << c.what << ": " << *played.mismatch;
    EXPECT_NE(played.mismatch->find("no longer matches"), std::string::npos) << *played.mismatch;
  }
}

// A game plays a recorded run in the middle of its own (a watched record): the clock
// and the generator start over, and what it keeps across scene loads is not the run's.
TEST(ReplayRun, ARecordingPlaysInARunningEngineOnceItsClockStartsOver) {
  const engine::Replay recording = Record(7);
  // Another seed, 17 frames and a spare draw leave the clock and the generator where no recording
  // starts, so the playback matches only if both are really reset.
  engine::Engine engine(Config(99));
  engine.AddModule<engine::InputModule>(
      engine::InputSettings{.keyboard = false, .gamepad = false, .touch = false, .scripted = false});
  engine.world().CreateObject("Service")->KeepAcrossSceneLoads();
  engine.StepFrames(17);
  engine::Random::Range(0, 100);

  engine::Random::Seed(7);
  engine.RestartClock();
  // Steering and the player join only after the reset. Added earlier, Steering would have created
  // its ship and the player used up recorded frames during the 17 steps above.
  engine.AddModule<Steering>();
  auto& player = engine.AddModule<engine::ReplayPlayer>(recording);
  engine.Run(10 * kFrames);
  EXPECT_TRUE(player.finished());
  EXPECT_EQ(player.mismatch(), std::nullopt);
  EXPECT_EQ(player.finalChecksum(), recording.checksums.back().checksum);
}
