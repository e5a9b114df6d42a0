#pragma once
// Replaces a file so that a crash at any moment leaves either the old or the new
// content under its name (or, for one instant, only the old content as the backup).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

namespace TavrelGames::Utilities::AtomicFile {

// Writes the bytes to a new "<target>.tmp" (removing whatever has that name, and
// never following a link), flushes them to the disk when durable is set, moves the
// current target to the backup path and renames the temporary file over the target,
// then flushes the folder. An empty backup path keeps no backup. Throws
// std::system_error on failure, leaving the target as it was. Returns why the backup
// could not be kept, when it could not; the target is replaced all the same.
std::optional<std::system_error> Write(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                                      const std::filesystem::path& backup, bool durable);

// The whole content of a regular file, refusing anything else (without blocking on
// a pipe) and files larger than maxBytes (errc::file_too_large). Throws std::system_error.
std::vector<uint8_t> Read(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace TavrelGames::Utilities::AtomicFile
