/*
 * Defines both setup functions with empty bodies, so calling them changes nothing.
 */
#include "app/RegisterTypes.h"

#include "engine/app/Engine.h"

namespace aerowisp {

void RegisterTypes() {}

void InstallModules(engine::Engine&, const CommandLine&) {}

}  // namespace aerowisp
