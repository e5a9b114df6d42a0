#include "engine/tiles/TileType.h"

namespace engine {

// The base start-up has nothing to do; subclasses run it after their own steps.
void SpriteTile::StartUp(CellPos, TileLayer&) {}

}  // namespace engine
