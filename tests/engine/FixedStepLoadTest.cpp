// With a fixed step a run must repeat, so a background load may not take over at
// whichever frame its worker happened to finish by.

#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/app/Engine.h"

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
