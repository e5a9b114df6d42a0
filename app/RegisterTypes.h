#pragma once
// The one place where the program registers every folder's component types and
// installs the engine modules.

#include "app/CommandLine.h"

namespace engine {
class Engine;
}

namespace aerowisp {

void RegisterTypes();
void InstallModules(engine::Engine& engine, const CommandLine& options);

}  // namespace aerowisp
