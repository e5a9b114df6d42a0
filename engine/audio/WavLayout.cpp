/*
 * Finds a WAV file's sample format and data size without reading its samples. ReadWavLayout checks
 * the RIFF header, then seeks from chunk to chunk, taking the format from "fmt " and stopping at
 * "data". The format has to come first, because the data size is rounded to whole frames.
 */
#include "engine/audio/WavLayout.h"

#include <SDL_endian.h>
#include <SDL_rwops.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace engine {
namespace {

constexpr Uint16 kPcm = 1, kFloat = 3;

struct Closer {
  void operator()(SDL_RWops* in) const { SDL_RWclose(in); }
};

std::optional<SDL_AudioFormat> SampleFormat(Uint16 encoding, Uint16 bits) {
  if (encoding == kPcm && bits == 8) return AUDIO_U8;
  if (encoding == kPcm && bits == 16) return AUDIO_S16LSB;
  if (encoding == kPcm && bits == 32) return AUDIO_S32LSB;
  if (encoding == kFloat && bits == 32) return AUDIO_F32LSB;
  return std::nullopt;
}

}  // namespace

std::optional<WavLayout> ReadWavLayout(const std::string& file) {
  std::unique_ptr<SDL_RWops, Closer> in(SDL_RWFromFile(file.c_str(), "rb"));
  if (!in) return std::nullopt;
  const Sint64 fileBytes = SDL_RWsize(in.get());
  char riff[12];
  if (SDL_RWread(in.get(), riff, 1, sizeof riff) != sizeof riff || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0)
    return std::nullopt;
  std::optional<SDL_AudioFormat> format;
  WavLayout layout;
  int frameBytes = 0;
  for (;;) {
    char id[4];
    // A file that runs out of chunks before its data ends the loop here.
    if (SDL_RWread(in.get(), id, 1, 4) != 4) return std::nullopt;
    const Uint32 size = SDL_ReadLE32(in.get());
    const Sint64 body = SDL_RWtell(in.get());
    // A longer format chunk is accepted: the seek below counts from body, so whatever follows
    // these 16 bytes is skipped.
    if (std::memcmp(id, "fmt ", 4) == 0 && size >= 16) {
      const Uint16 encoding = SDL_ReadLE16(in.get());
      layout.channels = SDL_ReadLE16(in.get());
      layout.freq = static_cast<int>(SDL_ReadLE32(in.get()));
      SDL_ReadLE32(in.get());  // bytes a second
      SDL_ReadLE16(in.get());  // block size
      const Uint16 bits = SDL_ReadLE16(in.get());
      format = SampleFormat(encoding, bits);
      if (!format || layout.channels <= 0 || layout.channels > 255 || layout.freq <= 0) return std::nullopt;
      layout.format = *format;
      // 16-bit stereo gives 4 bytes a frame. With the checks above this is at least 1, so the
      // division below is never by zero.
      frameBytes = bits / 8 * layout.channels;
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (!format) return std::nullopt;
      // A size past the end of the file counts what is there.
      const Sint64 there = fileBytes < 0 ? Sint64{size} : std::min<Sint64>(size, fileBytes - body);
      // Rounds down to whole frames: 1003 bytes of 4-byte frames count as 1000.
      layout.dataBytes = static_cast<Uint32>(there / frameBytes * frameBytes);
      return layout;
    }
    // Chunks are padded to an even size.
    if (SDL_RWseek(in.get(), body + size + (size & 1), RW_SEEK_SET) < 0) return std::nullopt;
  }
}

}  // namespace engine
