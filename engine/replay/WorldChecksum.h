#pragma once
// A fingerprint of the world's state: the clock, the random generator's position
// and every object (name, tag, layer, active flag, local position, rotation and
// scale) of the scene in hierarchy order. Objects kept across scene loads are left
// out: they are what ran before the scene (services, a host's own overlays), so a
// run started from another scene still agrees with one started afresh. Two runs
// that agree on it have, as far as anything on screen can tell, reached the same state.

#include <cstdint>
#include <string>

namespace engine {

class World;

uint64_t WorldChecksum(const World& world);
// 16 hex digits, as logs and messages show it.
std::string ChecksumText(uint64_t checksum);

}  // namespace engine
