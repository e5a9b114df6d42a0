// A real window on an X display: a full-screen request that nothing grants (an X
// server without a window manager, as under xvfb-run) must leave the picture laid
// out for the window as it really is. Skipped where there is no X display.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/default/tests/render/window_fullscreen_tests

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/render/RenderModule.h"
#include "engine/render/WindowSize.h"

using namespace engine;

TEST(WindowFullscreen, ARefusedRequestLeavesThePictureLaidOutForTheRealWindow) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display";
  Engine engine({.dataFolder = aw_test::ProcessTempFolder("aw_window_tests"), .logToFile = false});
  auto& render = engine.AddModule<RenderModule>(RenderSettings{.backend = RenderBackend::Window});
  if (render.backend() != RenderBackend::Window) GTEST_SKIP() << "no window could be opened";
  SDL_Window* window = SDL_RenderGetWindow(render.sdlRenderer());
  int realWidth = 0, realHeight = 0;
  if (!DisplayServerWindowSize(window, realWidth, realHeight)) GTEST_SKIP() << "not an X11 window";

  render.ToggleFullscreen();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (std::chrono::steady_clock::now() < until) {
    engine.StepFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  ASSERT_TRUE(DisplayServerWindowSize(window, realWidth, realHeight));
  int output[2] = {};
  SDL_GetRendererOutputSize(render.sdlRenderer(), &output[0], &output[1]);
  EXPECT_EQ(output[0], realWidth) << "what SDL draws for is the window there is";
  EXPECT_EQ(output[1], realHeight);
  // The middle of the real window is the middle of the canvas, whatever was granted.
  const Vec2 middle = render.OutputToCanvas({realWidth / 2.0f, realHeight / 2.0f});
  EXPECT_NEAR(middle.x, render.canvasWidth() / 2.0f, 1);
  EXPECT_NEAR(middle.y, render.canvasHeight() / 2.0f, 1);
}
