#pragma once
// A replay packed to travel: "AWRZ", the length of the encoded replay (u32,
// little-endian), then that encoding deflated by zlib. A run's input repeats
// itself, so a long run packs to a small part of its size.

#include <string>

#include "engine/replay/ReplayFile.h"

namespace engine {

std::string PackReplay(const Replay& replay);
// Throws ReplayError for anything that is not a whole packed replay: a foreign
// start, a length past the replay limit, a stream that is damaged, ends early,
// or inflates to another length, and whatever DecodeReplay refuses.
Replay UnpackReplay(const std::string& packed);

}  // namespace engine
