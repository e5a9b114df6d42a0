/*
 * Adds the target holder and the agent that reads it to the given registry.
 */
#include "engine/nav/NavTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/nav/DestinationSetter.h"
#include "engine/nav/PathAgent.h"

namespace engine {

void RegisterNavTypes(TypeRegistry& registry) {
  registry.Add<DestinationSetter>();
  registry.Add<PathAgent>();
}

}  // namespace engine
