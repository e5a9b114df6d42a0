#include "engine/nav/NavRegistry.h"

#include "engine/nav/DestinationSetter.h"
#include "engine/nav/PathAgent.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void RegisterNavTypes(TypeRegistry& registry) {
  registry.Add<DestinationSetter>();
  registry.Add<PathAgent>();
}

}  // namespace engine
