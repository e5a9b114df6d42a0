// With a fixed step a run must repeat, so a background load may not take over at
// whichever frame its worker happened to finish by.

#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/app/Engine.h"
#include "engine/time/Time.h"

TEST(FixedStepLoad, ABackgroundLoadTakesOverAtTheEndOfTheFrameOfItsRequest) {
  for (int run = 0; run < 20; ++run) {
    engine::Engine engine(testing_support::TestConfig());
    engine.scenes().LoadSceneNow("First");
    engine.StepFrames(2);
    auto load = engine.scenes().LoadSceneInBackground("Second");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(engine.scenes().currentScene().name, "First") << "not before the frame boundary";
    engine.StepFrames(1);
    EXPECT_TRUE(load->isDone()) << "run " << run;
    EXPECT_EQ(engine.scenes().currentScene().name, "Second") << "run " << run;
  }
}

// A game on the real clock that plays a recorded run switches to the fixed step for it.
TEST(FixedStepLoad, AFixedStepTakenLaterMakesBackgroundLoadsWaitToo) {
  auto config = testing_support::TestConfig();
  config.fixedFrameSeconds = 0;
  engine::Engine engine(config);
  engine.scenes().LoadSceneNow("First");
  engine.SetFixedStep(1.0f / 30, false);
  engine.Run(3);
  EXPECT_NEAR(engine::Time::TimeSinceStart(), 0.1, 1e-6) << "three frames of the fixed step, not of the real clock";
  auto load = engine.scenes().LoadSceneInBackground("Second");
  engine.StepFrames(1);
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(engine.scenes().currentScene().name, "Second");
}
