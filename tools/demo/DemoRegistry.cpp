/*
 * Adds the demo's component types to a registry; once DemoMover is there, a repeated call does
 * nothing.
 */
#include "tools/demo/DemoRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "tools/demo/DemoMover.h"
#include "tools/demo/DemoReadout.h"

namespace demo {

void RegisterDemoTypes(engine::TypeRegistry& registry) {
  if (registry.Find(typeid(DemoMover))) return;
  registry.Add<DemoMover>();
  registry.Add<DemoReadout>();
}

}  // namespace demo
