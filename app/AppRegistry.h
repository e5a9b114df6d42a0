#pragma once
// The one place where the program registers every folder's component types and
// installs the engine modules.

#include <string>

#include "app/CommandLine.h"

namespace engine {
class Engine;
}

namespace aerowisp {

void RegisterAppTypes();
void InstallModules(engine::Engine& engine, const CommandLine& options);
// Loads the first scene. A level scene (named by its number) started directly is
// chosen as level selection would choose it, until the menus exist.
void StartScene(engine::Engine& engine, const std::string& scene);

}  // namespace aerowisp
