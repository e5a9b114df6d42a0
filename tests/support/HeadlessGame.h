#pragma once
// The game as the program sets it up (every type, every module), headless and
// without drawing, for tests that play through real templates and scenes.

#include "app/AppRegistry.h"
#include "app/CommandLine.h"
#include "engine/app/Engine.h"

namespace aw_test {

struct ScreenSize {
  int width = 1280, height = 720;
};

inline void InstallHeadlessGame(engine::Engine& engine, ScreenSize screen = {}) {
  aerowisp::CommandLine host;
  host.headless = true;
  host.render = false;
  host.width = screen.width;
  host.height = screen.height;
  aerowisp::RegisterAppTypes();
  aerowisp::InstallModules(engine, host);
}

}  // namespace aw_test
