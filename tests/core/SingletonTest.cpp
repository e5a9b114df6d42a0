/*
 * Drives a Singleton-derived component through its life: created on demand, adopted from the
 * scene, found twice, and refused after destruction. The fixture starts an engine per test and
 * then diverts log lines into lines_, so a test can compare the returned pointer together with the
 * exact messages. Service::Instance() works on the world of that engine, which is why objects are
 * placed or destroyed before it is called. Destruction is deferred to the end of a frame, so the
 * last two tests differ in whether a frame is stepped first.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "game/core/Singleton.h"

namespace {

class Service : public TavrelGames::Utilities::Singleton<Service> {
 public:
  // Appears both in the log messages and, after "(singleton) ", in the name of an object created
  // on demand.
  static constexpr const char* TypeName = "Tests.Sample.Service";
};

struct Line {
  engine::LogLevel level;
  std::string text;
  // Lets whole vectors of lines be compared, so an extra or missing message fails a test as well.
  bool operator==(const Line&) const = default;
};

class SingletonTest : public ::testing::Test {
 protected:
  SingletonTest()
      : engine_({.dataFolder = aw_test::ProcessTempFolder("aerowisp-core-tests"),
                 .loadProjectSettings = false,
                 .logToFile = false}) {
    // Installed after engine_ is built, so start-up messages stay out of lines_. The text is
    // copied because a string_view does not own its characters.
    engine::Log::SetListener([this](engine::LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
  }
  // The listener captures this, so it has to go before lines_ and engine_ are destroyed.
  ~SingletonTest() override { engine::Log::SetListener({}); }

  engine::Engine engine_;
  std::vector<Line> lines_;
};

}  // namespace

TEST_F(SingletonTest, CreatesOneSurvivingObjectOnFirstUse) {
  Service* first = Service::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "(singleton) Tests.Sample.Service");
  EXPECT_TRUE(first->gameObject().keptAcrossSceneLoads());
  EXPECT_EQ(Service::Instance(), first);
  ASSERT_EQ(lines_.size(), 1u) << "the second call is silent";
  EXPECT_EQ(lines_[0].level, engine::LogLevel::Info);
  EXPECT_NE(lines_[0].text.find("Tests.Sample.Service"), std::string::npos);
  EXPECT_NE(lines_[0].text.find("'(singleton) Tests.Sample.Service'"), std::string::npos);

  engine_.world().DestroySceneObjects();
  EXPECT_EQ(Service::Instance(), first) << "kept across scene loads";
}

TEST_F(SingletonTest, UsesTheOneAlreadyInTheScene) {
  auto* placed = engine_.world().CreateObject("Placed")->AddComponent<Service>();
  EXPECT_EQ(Service::Instance(), placed);
  EXPECT_EQ(lines_, (std::vector<Line>{{engine::LogLevel::Info, "[Singleton] Using instance already created: Placed"}}));
}

TEST_F(SingletonTest, MoreThanOneIsAnErrorAndTheFirstFoundIsKept) {
  auto* a = engine_.world().CreateObject("A")->AddComponent<Service>();
  engine_.world().CreateObject("B")->AddComponent<Service>();
  EXPECT_EQ(Service::Instance(), a);
  EXPECT_EQ(lines_, (std::vector<Line>{{engine::LogLevel::Error,
                                        "[Singleton] Something went really wrong  - there should never be more than 1 "
                                        "singleton! Reopening the scene might fix it."}}));
}

TEST_F(SingletonTest, AfterAnInstanceIsDestroyedItIsNeverCreatedAgain) {
  Service* service = Service::Instance();
  engine::Destroy(&service->gameObject());
  engine_.StepFrames(1);
  lines_.clear();
  EXPECT_TRUE(Service::applicationIsQuitting());
  EXPECT_EQ(Service::Instance(), nullptr);
  EXPECT_EQ(lines_, (std::vector<Line>{{engine::LogLevel::Warning,
                                        "[Singleton] Instance 'Tests.Sample.Service' already destroyed on application "
                                        "quit. Won't create again - returning null."}}));
  // Asks the world directly, which shows that the refused call left no new object behind.
  EXPECT_EQ(engine_.world().FindComponentOfType<Service>(true), nullptr);
}

// Objects go at the end of the frame; a lookup in between (the teardown at exit, where
// one component's OnDestroy asks for another service) must not hand out the doomed one.
TEST_F(SingletonTest, AnInstanceBeingDestroyedIsNotHandedOutWithinTheSameFrame) {
  Service* service = Service::Instance();
  engine::Destroy(&service->gameObject());
  lines_.clear();
  EXPECT_EQ(Service::Instance(), nullptr);
  EXPECT_TRUE(Service::applicationIsQuitting());
  EXPECT_EQ(lines_, (std::vector<Line>{{engine::LogLevel::Warning,
                                        "[Singleton] Instance 'Tests.Sample.Service' already destroyed on application "
                                        "quit. Won't create again - returning null."}}));
}
