// Who stops the level's time: the window's focus, the pause menu, the game-over
// menu and a rewarded video each hold it, in any order, and the level runs
// again exactly when the last of them lets go, across retries and scene loads.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SceneSearch.h"
#include "StepUntil.h"
#include "TestFolder.h"
#include "app/AppRegistry.h"
#include "engine/ads/AdsModule.h"
#include "engine/ads/ScriptedAdService.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioModule.h"
#include "engine/input/EventPump.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneData.h"
#include "engine/time/Time.h"
#include "engine/ui/UiButton.h"
#include "game/overlays/UiHandler.h"
#include "game/session/GameHandler.h"

using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::UI::UiHandler;
using TavrelGames::UI::UiType;
using engine::Time;

namespace {

// Wipes the data folder before handing it to the engine, so nothing saved by an earlier test or
// run is read back. The frame length is fixed, so stepped time does not depend on how fast the
// machine is.
engine::EngineConfig Config() {
  const auto data = aw_test::ProcessTempFolder("aw_time_hold_tests");
  std::filesystem::remove_all(data);
  return {.fixedFrameSeconds = 1.0f / 30, .dataFolder = data, .resourceFolder = AW_ASSET_DIR, .logToFile = false};
}


// The moves a story is built from. Some need an earlier one: Resume clicks in the interface that
// Pause creates, and VideoEnds finishes the video that Video started.
enum class Step {
  Pause,      // the level interface's pause button
  Resume,     // the pause menu's resume button
  Unfocus,    // the window loses focus
  Focus,      // and gets it back
  Die,        // the game-over menu opens
  Video,      // its continue button: a video covers the screen
  VideoEnds,  // watched to the end: the player continues
  Retry,      // the game-over menu's retry button: the level reloads
  LoadScene,  // another scene replaces the level (quitting to the main menu)
};

const char* Name(Step step) {
  switch (step) {
    case Step::Pause: return "pause";
    case Step::Resume: return "resume";
    case Step::Unfocus: return "unfocus";
    case Step::Focus: return "focus";
    case Step::Die: return "die";
    case Step::Video: return "video";
    case Step::VideoEnds: return "video ends";
    case Step::Retry: return "retry";
    case Step::LoadScene: return "load scene";
  }
  return "?";
}

// One engine without a real window or ad network, plus the handles a story needs between its
// steps. Run performs a step through the same buttons and window events the game reacts to, and
// TimeRuns then observes the effect on the clock.
struct TimeHoldTest : ::testing::Test {
  static void SetUpTestSuite() {
    engine::RegisterRenderAssetLoaders();
    aerowisp::RegisterAppTypes();
  }

  TimeHoldTest() {
    engine.AddModule<engine::RenderModule>(engine::RenderSettings{.backend = engine::RenderBackend::Null});
    auto service = std::make_unique<engine::ScriptedAdService>();
    // The raw pointer is taken before the move, because the module owns the service afterwards and
    // the local pointer is empty. It stays valid for as long as the engine keeps its ads module.
    ads = service.get();
    ads->ready = true;
    engine.AddModule<engine::AdsModule>(std::move(service));
    engine.AddModule<engine::AudioModule>();
    engine.scenes().LoadSceneNow("Blank");
  }

  // Performs one step. A step that cannot be carried out throws, which ends the test as a failure
  // instead of letting the story go on from a wrong state.
  void Run(Step step) {
    switch (step) {
      case Step::Pause:
        // The reference reads empty once a scene load has destroyed the interface, so a Pause
        // after Retry or LoadScene builds a new one, while a second Pause in the same scene reuses
        // the old.
        if (!levelUi) levelUi = engine::TemplateRef::Load("Prefabs/LevelUi").Instantiate(engine.world());
        Click(*levelUi, "PauseButton");
        break;
      case Step::Resume: Click(*levelUi, "ResumeButton"); break;
      case Step::Unfocus: Window(SDL_WINDOWEVENT_FOCUS_LOST); break;
      case Step::Focus: Window(SDL_WINDOWEVENT_FOCUS_GAINED); break;
      case Step::Die:
        if (!player) player = engine.world().CreateObject("Player");
        // The game-over path gets a fallen player to work with: the object is published and
        // switched off before the menu opens.
        GameHandler::PlayerObject = player;
        player->SetActive(false);
        UiHandler::EnableGameOverUi();
        break;
      case Step::Video:
        Click(GameOverUi(), "ContinueButton");
        // The video need not show on the click itself, so frames are stepped until the service
        // reports it. TimeRuns would otherwise measure the menu's hold and not the video's.
        if (!aw_test::StepUntil(engine, [&] { return ads->showing(); })) throw std::runtime_error("no video shows");
        break;
      case Step::VideoEnds:
        ads->Complete(engine::ShowResult::Finished);
        engine.StepFrames(1);
        break;
      case Step::Retry:
        Click(GameOverUi(), "RetryButton");
        // The player belongs to the old scene, so its reference going empty is the sign that the
        // reload has happened. This needs a Die before it: with no player created, the wait would
        // succeed at once.
        if (!aw_test::StepUntil(engine, [&] { return !player; })) throw std::runtime_error("the level does not reload");
        break;
      case Step::LoadScene: engine.scenes().LoadSceneNow("Blank"); break;
    }
  }

  // Whether the level's time moves over the next frame.
  bool TimeRuns() {
    // Measuring costs a frame, so each step of a story is followed by one frame before the next
    // step. A running level adds to the clock in that frame, and a held one leaves it exactly
    // equal.
    const double before = Time::TimeSinceStart();
    engine.StepFrames(1);
    return Time::TimeSinceStart() > before;
  }

  void Click(engine::GameObject& root, const char* button) {
    engine::GameObject* child = aw_test::FindInHierarchy(root, button);
    if (!child) throw std::runtime_error(std::string("no ") + button);
    child->GetComponent<engine::UiButton>()->Click();
  }
  // Hands the event straight to the pump, so focus can change without a window and without waiting
  // for SDL's queue.
  void Window(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    engine::EventPump::Deliver(event);
  }
  // Looked up afresh on each call, since a scene load may have replaced the overlay since the last
  // one.
  engine::GameObject& GameOverUi() {
    engine::GameObject* overlay = UiHandler::Instance()->uis[UiType::GameOver].get();
    if (!overlay) throw std::runtime_error("no game-over overlay");
    return *overlay;
  }

  // Declared first and therefore destroyed last: the references below are released while the
  // engine and its world still exist.
  engine::Engine engine{Config()};
  engine::ScriptedAdService* ads = nullptr;
  engine::Ref<engine::GameObject> levelUi;
  engine::Ref<engine::GameObject> player;
};

struct Case {
  const char* story;
  std::vector<Step> steps;
  const char* runs;  // after each step: 'R' time runs, '-' it stands still
};

}  // namespace

TEST_F(TimeHoldTest, TheLevelRunsExactlyWhenNothingHoldsIt) {
  using enum Step;
  // In "resumed while unfocused", Pause and Unfocus each add a hold, Resume drops the first and
  // Focus the last, giving "---R". "focus lost twice" shows that a repeated loss is no second
  // hold, as one Focus ends it. A scene load drops the holds of the menus it destroys, but not
  // those of the focus or a running video: "a scene load under a video" stays at '-' until
  // VideoEnds.
  const Case cases[] = {
      {"resumed while unfocused", {Pause, Unfocus, Resume, Focus}, "---R"},
      {"focus back before the resume", {Pause, Unfocus, Focus, Resume}, "---R"},
      {"paused while unfocused", {Unfocus, Pause, Focus, Resume}, "---R"},
      {"focus lost twice", {Unfocus, Unfocus, Focus}, "--R"},
      {"paused twice after a focus change", {Pause, Unfocus, Resume, Focus, Pause, Resume}, "---R-R"},
      {"died while unfocused", {Unfocus, Die, Focus, Video, VideoEnds}, "----R"},
      {"video watched while unfocused", {Die, Unfocus, Video, VideoEnds, Focus}, "----R"},
      {"focus lost during the video", {Die, Video, Unfocus, VideoEnds, Focus}, "----R"},
      {"focus back during the video", {Die, Unfocus, Video, Focus, VideoEnds}, "----R"},
      {"retry while unfocused", {Die, Unfocus, Retry, Focus}, "---R"},
      {"retry, then pause in the new level", {Die, Retry, Pause, Resume}, "-R-R"},
      {"a scene load while paused", {Pause, LoadScene}, "-R"},
      {"a scene load while paused and unfocused", {Pause, Unfocus, LoadScene, Focus}, "---R"},
      {"a scene load while the game-over menu shows", {Die, LoadScene}, "-R"},
      {"a scene load under a video", {Die, Video, LoadScene, VideoEnds}, "---R"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    // The stories share one engine, so the load clears the previous story's menus. The check after
    // it catches a hold that leaked out of that story before it can distort this one.
    engine.scenes().LoadSceneNow("Blank");
    ASSERT_TRUE(TimeRuns()) << "each story starts in a running level";
    ASSERT_EQ(c.steps.size(), std::string(c.runs).size());
    std::string seen;
    for (Step step : c.steps) {
      Run(step);
      seen += TimeRuns() ? 'R' : '-';
      // The scale must agree with the clock and be exactly 1 or 0, so a level left running at some
      // other speed fails too.
      EXPECT_EQ(Time::TimeScale(), seen.back() == 'R' ? 1 : 0) << "after " << Name(step);
    }
    EXPECT_EQ(seen, c.runs);
  }
}

TEST_F(TimeHoldTest, TheGamesOwnScaleComesBackWhenTheLastHoldEnds) {
  Time::SetTimeScale(0.5f);
  // Resume ends the menu's hold, but the lost focus still holds, so the scale stays 0. Focus then
  // brings back 0.25, the latest choice, and not the 0.5 that was set when the first hold began.
  for (Step step : {Step::Pause, Step::Unfocus, Step::Resume}) Run(step);
  EXPECT_EQ(Time::TimeScale(), 0);
  Time::SetTimeScale(0.25f);  // the game changes its mind while held
  EXPECT_EQ(Time::TimeScale(), 0) << "a choice made while held waits for the holds";
  Run(Step::Focus);
  EXPECT_EQ(Time::TimeScale(), 0.25f);
}
