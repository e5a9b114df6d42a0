/*
 * Runs the scene manager of a real engine through its ways of loading: at once, in the background,
 * and asked for now but carried out by a later frame. Each test builds an engine of its own, loads
 * scenes, steps frames where the load needs them, and then looks at the world, the current scene
 * and the logged errors. The probe journal and the log listener are reached without the engine, so
 * they are shared state: the journal is cleared before counting a scene switch, and a log listener
 * is taken off before the locals it captured go away.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Log.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "TestFolder.h"

using testing_support::Journal;
using testing_support::Probe;

TEST(SceneManager, BackgroundLoadReplacesTheSceneKeepsSurvivorsAndNotifiesInOrder) {
  engine::Engine engine(testing_support::TestConfig());
  auto& scenes = engine.scenes();
  scenes.LoadSceneNow("First");
  EXPECT_EQ(scenes.currentScene().name, "First");
  ASSERT_NE(engine.world().FindWithTag("Enemy"), nullptr);

  std::vector<std::string> heard;
  scenes.AddSceneLoadedListener([&](const engine::SceneInfo& s) {
    heard.push_back("one:" + s.name + ":" + std::to_string(s.index));
    EXPECT_NE(engine.world().FindWithTag("Player"), nullptr) << "the new objects exist when listeners run";
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "second:Start"), 0) << "start comes after";
  });
  // This listener sits between two that stay, so the result shows that removal by id takes out
  // just this one and leaves the order of the others alone.
  const int removed = scenes.AddSceneLoadedListener([&](const engine::SceneInfo&) { heard.push_back("removed"); });
  scenes.AddSceneLoadedListener([&](const engine::SceneInfo&) { heard.push_back("two"); });
  scenes.RemoveSceneLoadedListener(removed);

  // Drops what loading "First" wrote, so the counts below belong to the switch to "Second" alone.
  Journal().clear();
  auto load = scenes.LoadSceneInBackground(1);
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(scenes.currentScene().name, "First") << "the file is read in the background first";
  // Reading the file takes real time while the switch needs a frame, so each turn does both: a
  // step and a 1 ms sleep. The limit of 2000 turns, about two seconds of sleep, turns a load that
  // never ends into a failed assertion instead of a hanging test.
  for (int i = 0; i < 2000 && !load->isDone(); ++i) {
    engine.StepFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(load->isDone());
  EXPECT_EQ(heard, (std::vector<std::string>{"one:Second:1", "two"}));
  EXPECT_EQ(scenes.currentScene().name, "Second");
  EXPECT_EQ(engine.world().FindWithTag("Enemy"), nullptr) << "the old scene's objects are gone";
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "first:Destroy"), 1);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "keeper:Destroy"), 0);
  // Two roots: the survivor, which keeps its place in front, and the one the new scene brings.
  ASSERT_EQ(engine.world().RootObjects().size(), 2u);
  EXPECT_EQ(engine.world().RootObjects()[0]->name(), "Keeper");

  engine.StepFrames(1);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "second:Start"), 1);
}

TEST(SceneManager, ABrokenOrUnknownSceneIsLoggedAndTheCurrentOneStays) {
  engine::Engine engine(testing_support::TestConfig());
  engine.scenes().LoadSceneNow("First");
  std::vector<std::string> errors;
  engine::Log::SetListener([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) errors.emplace_back(line);
  });
  // Both calls only ask for a scene, and the frames below do the work. The unknown name is
  // reported first although it was asked for second, and it does not cancel the earlier request,
  // whose own error follows.
  engine.scenes().LoadScene("Broken");
  engine.scenes().LoadScene("Missing");
  engine.StepFrames(2);
  engine::Log::SetListener({});
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Missing"), std::string::npos);
  EXPECT_NE(errors[1].find("No.Such.Type"), std::string::npos);
  EXPECT_EQ(engine.scenes().currentScene().name, "First");
  EXPECT_NE(engine.world().FindWithTag("Enemy"), nullptr);
}

TEST(SceneManager, ASceneOutsideTheListLoadsByNameWithoutAnIndex) {
  engine::Engine engine(testing_support::TestConfig());
  engine.scenes().LoadScene("Unlisted");
  engine.StepFrames(1);
  EXPECT_EQ(engine.scenes().currentScene().name, "Unlisted");
  // An index of -1 marks a scene that was found by its name but has no place in the scene list.
  EXPECT_EQ(engine.scenes().currentScene().index, -1);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "aside:Create"), 1);
}

TEST(SceneManager, ASceneWhoseObjectsFailWhileCreatedIsLoggedAndLeavesNoneOfThem) {
  engine::Engine engine(testing_support::TestConfig());
  std::vector<std::string> errors;
  engine::Log::SetListener([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) errors.emplace_back(line);
  });
  engine.scenes().LoadScene("SelfSpawning");
  engine.StepFrames(2);
  engine::Log::SetListener({});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("SelfSpawner.json"), std::string::npos) << errors[0];
  // No scene was loaded before, so a count of zero means that objects already made when the
  // failure came were taken away again.
  EXPECT_EQ(engine.world().ObjectCount(), 0u);
}

TEST(SceneManager, AResourceKeptForASceneLivesUntilAnotherSceneTakesOver) {
  engine::Engine engine(testing_support::TestConfig());
  auto& scenes = engine.scenes();
  scenes.LoadSceneNow("First");
  auto kept = std::make_shared<int>(7);
  const std::weak_ptr<int> watch = kept;
  // Moving the pointer in leaves the scene manager as the only owner. The weak pointer can then
  // tell when the resource is let go, without keeping it alive itself.
  scenes.KeepForScene("test:seven", std::move(kept));
  EXPECT_EQ(scenes.SceneResource("test:seven"), watch.lock());
  EXPECT_EQ(scenes.SceneResource("test:other"), nullptr);
  // Swallows the error this load is expected to log. A failed load must not count as a change of
  // scene, or the resource would be released too early.
  engine::Log::SetListener([](engine::LogLevel, std::string_view) {});
  scenes.LoadScene("Broken");
  engine.StepFrames(2);
  engine::Log::SetListener({});
  EXPECT_EQ(scenes.SceneResource("test:seven"), watch.lock()) << "the current scene stayed, and so did its own";
  scenes.LoadSceneNow("Second");
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(scenes.SceneResource("test:seven"), nullptr);
}

// A retry reloads the level it is in: the file is not read again (here it has changed on
// disk meanwhile), in the background or at once; another scene in between reads it afresh.
TEST(SceneManager, ReloadingTheCurrentSceneBuildsItFromTheDataAlreadyRead) {
  const auto folder = aw_test::ProcessTempFolder("aw-scene-reload");
  std::filesystem::create_directories(folder / "Scenes");
  // Each version of a file differs only in the name of its single object, so the root's name tells
  // which version was read. The stream is a temporary that closes at the end of the statement, so
  // the text is on disk before the next load.
  const auto write = [&](const char* scene, const char* object) {
    std::ofstream(folder / "Scenes" / (std::string(scene) + ".json"))
        << R"({"objects": [{"id": 1, "name": ")" << object << R"("}]})";
  };
  write("Level", "old");
  write("Other", "other");
  auto config = testing_support::TestConfig();
  config.resourceFolder = folder;
  engine::Engine engine(config);
  auto& scenes = engine.scenes();
  const auto root = [&] { return engine.world().RootObjects().at(0)->name(); };
  scenes.LoadSceneNow("Level");
  write("Level", "new");
  scenes.LoadSceneNow("Level");
  EXPECT_EQ(root(), "old");
  auto load = scenes.LoadSceneInBackground("Level");
  // One frame is enough here, with no sleeping loop as for a first load, because there is no file
  // to read.
  engine.StepFrames(1);
  ASSERT_TRUE(load->isDone()) << "nothing to wait for";
  EXPECT_EQ(root(), "old");
  // With "Other" as the current scene the data of "Level" is no longer kept, so the next load
  // finds the changed file.
  scenes.LoadSceneNow("Other");
  scenes.LoadSceneNow("Level");
  EXPECT_EQ(root(), "new");
  std::filesystem::remove_all(folder);
}
