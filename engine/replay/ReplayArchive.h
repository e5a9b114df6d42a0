#pragma once
// A replay packed to travel: "AWRZ", the length of the encoded replay (u32,
// little-endian), then that encoding deflated by zlib. A run's input repeats
// itself, so a long run packs to a small part of its size.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/replay/ReplayFile.h"

namespace engine {

std::string PackReplay(const Replay& replay);
// The length of the encoded replay that `packed` claims, when it starts as a packed
// replay does; nothing for anything else. Says nothing of the stream that follows.
std::optional<uint64_t> PackedReplayLength(const std::string& packed);
// Throws ReplayError for anything that is not a whole packed replay: a foreign
// start, a length past the replay limit, a stream that is damaged, ends early,
// or inflates to another length, and whatever DecodeReplay refuses.
Replay UnpackReplay(const std::string& packed);

}  // namespace engine
