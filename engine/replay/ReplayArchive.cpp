/*
 * Wraps an encoded replay in a short header and a zlib stream, and undoes it. Packing encodes
 * first, then compresses behind the header. Unpacking checks the claimed length before it reserves
 * memory, inflates in one call and hands the result to DecodeReplay, so a replay passes the checks
 * of both layers.
 */
#include "engine/replay/ReplayArchive.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

namespace engine {
namespace {

constexpr char kMagic[4] = {'A', 'W', 'R', 'Z'};
constexpr std::size_t kHeaderBytes = sizeof kMagic + 4;

uInt Length(std::size_t bytes) { return static_cast<uInt>(bytes); }

}  // namespace

std::string PackReplay(const Replay& replay) {
  const std::string encoded = EncodeReplay(replay);
  // The same limit as in UnpackReplay, so no archive is made that it would refuse for length. The
  // header has four bytes for the length, so the limit must stay below 4 GiB.
  if (encoded.size() > kMaximumReplayBytes) throw ReplayError("the replay is too large to pack");
  // The worst-case size. compress2 takes it as the room available and replaces it with the bytes
  // written, to which the string is cut afterwards.
  uLongf packedSize = compressBound(encoded.size());
  std::string packed(kHeaderBytes + packedSize, '\0');
  std::memcpy(packed.data(), kMagic, sizeof kMagic);
  // Lowest byte first: a length of 300 (0x12C) is stored as 2C 01 00 00.
  for (int i = 0; i < 4; ++i) packed[sizeof kMagic + i] = static_cast<char>(encoded.size() >> (8 * i));
  if (compress2(reinterpret_cast<Bytef*>(packed.data() + kHeaderBytes), &packedSize,
                reinterpret_cast<const Bytef*>(encoded.data()), encoded.size(), Z_BEST_COMPRESSION) != Z_OK)
    throw ReplayError("the replay could not be packed");
  packed.resize(kHeaderBytes + packedSize);
  return packed;
}

std::optional<uint64_t> PackedReplayLength(const std::string& packed) {
  // Any deflated stream, even of nothing, takes some bytes after the header.
  if (packed.size() <= kHeaderBytes || std::memcmp(packed.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
  std::uint64_t size = 0;
  for (int i = 0; i < 4; ++i) size |= std::uint64_t{static_cast<unsigned char>(packed[sizeof kMagic + i])} << (8 * i);
  return size;
}

Replay UnpackReplay(const std::string& packed) {
  const auto claimed = PackedReplayLength(packed);
  if (!claimed) throw ReplayError("not a packed replay");
  const std::uint64_t size = *claimed;
  if (size > kMaximumReplayBytes) throw ReplayError("the packed replay claims " + std::to_string(size) + " bytes");

  // Inflated into exactly the claimed length: a stream that wants more is refused, not followed.
  std::string encoded(size, '\0');
  // The zeroed allocator fields make zlib use its own allocation functions.
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) throw ReplayError("the replay could not be unpacked");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data() + kHeaderBytes));
  stream.avail_in = Length(packed.size() - kHeaderBytes);
  stream.next_out = reinterpret_cast<Bytef*>(encoded.data());
  stream.avail_out = Length(encoded.size());
  const int result = inflate(&stream, Z_FINISH);
  // All three must hold: the stream reached its end, it filled the claimed length, and no input is
  // left over behind it.
  const bool whole = result == Z_STREAM_END && stream.total_out == size && stream.avail_in == 0;
  // Before the throw, so that zlib's state is released on failure too.
  inflateEnd(&stream);
  if (!whole) throw ReplayError("the packed replay is damaged or not the length it claims");
  return DecodeReplay(encoded);
}

}  // namespace engine
