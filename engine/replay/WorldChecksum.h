#pragma once
// A fingerprint of the world's state: the clock, the random generator's position
// and every object (name, tag, layer, active flag, local position, rotation and
// scale) in hierarchy order, apart from those kept across scene loads. Two runs
// that agree on it have, as far as anything on screen can tell, reached the same state.

#include <cstdint>
#include <string>

namespace engine {

class World;

uint64_t WorldChecksum(const World& world);
// 16 hex digits, as logs and messages show it.
std::string ChecksumText(uint64_t checksum);

}  // namespace engine
