#pragma once
// What the server answers for a transfer code, built from a savegame file.

#include <cstdint>
#include <span>
#include <vector>

namespace apiserver {

// A savegame stream is wrapped into the transfer stream (the savegame's
// stream as Base64 text inside a SavegameAsString record); a file that already
// holds such a wrapper with a savegame inside is kept as it is. Throws
// SerializationError for anything else, so no broken answer is ever stored.
std::vector<std::uint8_t> TransferAnswerFromFile(std::span<const std::uint8_t> fileBytes);

}  // namespace apiserver
