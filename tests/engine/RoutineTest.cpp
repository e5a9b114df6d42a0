/*
 * Checks coroutine sequences run by a component: at which frame each wait ends, and what cuts a
 * sequence short. Sequencer notes every step it reaches in a vector, so tests step the engine by
 * fixed frames of 1/30 s and compare the last entries. A local object in the script notes its own
 * destruction, which shows that a sequence ended early has also been cleaned up. Waiter covers a
 * wait that spans a clock restart.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/time/Time.h"

using testing_support::Journal;

namespace {

// Runs a scripted sequence and records each step it reaches.
class Sequencer : public engine::Component {
 public:
  static constexpr const char* TypeName = "Tests.Sequencer";
  std::vector<std::string> steps;
  bool flag = false;
  // Its destructor runs when the script finishes or is ended at a wait. It writes through a
  // pointer to the component's vector, so the component must outlive the sequence.
  struct Local {
    std::vector<std::string>* steps;
    ~Local() { steps->push_back("locals destroyed"); }
  };

  engine::Routine Sub() {
    steps.push_back("sub begins");
    co_await engine::NextFrame();
    steps.push_back("sub ends");
  }

  // Passes through each kind of wait in turn: next frame, scaled time, a condition, another
  // routine and the end of the frame. The frame numbers in the steps show when each wait ended.
  engine::Routine Script() {
    // Declared first so that its entry comes after every other step.
    Local local{&steps};
    steps.push_back("frame " + std::to_string(engine::Time::FrameCount()));
    co_await engine::NextFrame();
    steps.push_back("frame " + std::to_string(engine::Time::FrameCount()));
    co_await engine::WaitSeconds(0.1f);
    steps.push_back("after 0.1 s, frame " + std::to_string(engine::Time::FrameCount()));
    co_await engine::WaitUntil([this] { return flag; });
    steps.push_back("flag seen");
    co_await Sub();
    steps.push_back("after sub");
    co_await engine::EndOfFrame();
    steps.push_back("end of frame");
  }
};

}  // namespace

TEST(Routine, StepsResumeAtTheirMoments) {
  engine::Engine engine(testing_support::TestConfig());
  auto* s = engine.world().CreateObject("S")->AddComponent<Sequencer>();
  s->StartRoutine(s->Script());
  EXPECT_EQ(s->steps, (std::vector<std::string>{"frame 0"})) << "runs at once up to the first wait";
  engine.StepFrames(1);
  EXPECT_EQ(s->steps.back(), "frame 1");
  // The wait began in frame 1, so three frames bring it to frame 4.
  engine.StepFrames(3);  // 0.1 s at 30 frames per second
  EXPECT_EQ(s->steps.back(), "after 0.1 s, frame 4");
  engine.StepFrames(5);
  EXPECT_EQ(s->steps.back(), "after 0.1 s, frame 4") << "waits for the condition";
  s->flag = true;
  engine.StepFrames(1);
  // The sub-sequence starts in the same frame that sees the flag, so "flag seen" is already the
  // entry before this one.
  EXPECT_EQ(s->steps.back(), "sub begins");
  // One frame carries the script from the end of Sub to its own end, adding "sub ends", "after
  // sub", "end of frame" and "locals destroyed".
  engine.StepFrames(1);
  EXPECT_EQ(s->steps[s->steps.size() - 2], "end of frame") << "sub-sequence, then the end-of-frame wait in the same frame";
  EXPECT_EQ(s->steps.back(), "locals destroyed");
  EXPECT_EQ(s->RunningRoutineCount(), 0u);
}

TEST(Routine, DeactivationEndsTheSequenceWithoutItsRemainingSteps) {
  engine::Engine engine(testing_support::TestConfig());
  auto* object = engine.world().CreateObject("S");
  auto* s = object->AddComponent<Sequencer>();
  s->StartRoutine(s->Script());
  object->SetActive(false);
  // The locals go during SetActive itself, as no frame has been stepped yet.
  EXPECT_EQ(s->steps, (std::vector<std::string>{"frame 0", "locals destroyed"}));
  object->SetActive(true);
  engine.StepFrames(10);
  EXPECT_EQ(s->steps.size(), 2u) << "reactivation does not bring it back";
  EXPECT_EQ(s->RunningRoutineCount(), 0u);
}

TEST(Routine, TimeScaleZeroFreezesScaledWaits) {
  engine::Engine engine(testing_support::TestConfig());
  auto* s = engine.world().CreateObject("S")->AddComponent<Sequencer>();
  s->StartRoutine(s->Script());
  engine.StepFrames(1);
  engine::Time::SetTimeScale(0);
  engine.StepFrames(30);
  EXPECT_EQ(s->steps.back(), "frame 1") << "a second of frozen time is not 0.1 s";
  engine::Time::SetTimeScale(1);
  engine.StepFrames(3);
  // Frames are still counted while time is frozen: 1 + 30 + 3 = 34.
  EXPECT_EQ(s->steps.back(), "after 0.1 s, frame 34");
}

TEST(Routine, StopAllAndDestructionEndEverySequence) {
  engine::Engine engine(testing_support::TestConfig());
  auto* object = engine.world().CreateObject("S");
  auto* s = object->AddComponent<Sequencer>();
  s->StartRoutine(s->Script());
  s->StartRoutine(s->Script());
  EXPECT_EQ(s->RunningRoutineCount(), 2u);
  s->StopAllRoutines();
  EXPECT_EQ(s->RunningRoutineCount(), 0u);
  EXPECT_EQ(std::count(s->steps.begin(), s->steps.end(), "locals destroyed"), 2);

  auto* other = engine.world().CreateObject("T")->AddComponent<Sequencer>();
  // Read right after the destroy call and before the next frame, while the component's vector can
  // still be reached.
  std::vector<std::string>* steps = &other->steps;
  other->StartRoutine(other->Script());
  engine::Destroy(&other->gameObject());
  EXPECT_EQ(steps->back(), "locals destroyed") << "ended at the destroy call, before the frame ends";
  engine.StepFrames(2);
}

TEST(Routine, AnInactiveObjectCannotStartOne) {
  engine::Engine engine(testing_support::TestConfig());
  auto* object = engine.world().CreateObject("S");
  auto* s = object->AddComponent<Sequencer>();
  object->SetActive(false);
  s->StartRoutine(s->Script());
  EXPECT_EQ(s->RunningRoutineCount(), 0u);
  // Even "locals destroyed" is absent: calling Script only makes the routine, and its body doesn't
  // begin until it is started.
  EXPECT_TRUE(s->steps.empty()) << "not one step ran";
}

namespace {

class Waiter : public engine::Component {
 public:
  static constexpr const char* TypeName = "Tests.Waiter";
  bool done = false;
  engine::Routine WaitASecond() {
    co_await engine::WaitSeconds(1.0f);
    done = true;
  }
};

}  // namespace

// A level start restarts the clock; what was waiting then (a kept object's sequence)
// still waits only for the rest of its time.
TEST(Routine, AWaitOutlastsARestartedClockByItsOwnRemainder) {
  engine::Engine engine(testing_support::TestConfig());
  // Five seconds on the clock put the end of the wait at 6 s, which a restarted clock would take
  // far too long to reach.
  engine.StepFrames(150);  // five seconds
  auto* w = engine.world().CreateObject("W")->AddComponent<Waiter>();
  w->StartRoutine(w->WaitASecond());
  engine.StepFrames(15);
  engine.RestartClock();
  // The wait has half a second left at the restart; 14 frames make 0.47 s and 16 make 0.53 s.
  engine.StepFrames(14);
  EXPECT_FALSE(w->done);
  engine.StepFrames(2);
  EXPECT_TRUE(w->done) << "half a second after the restart";
}
