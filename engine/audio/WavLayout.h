#pragma once
// The layout of a WAV file's samples from its chunk headers alone. A clip that nobody
// hears needs only its length; reading a piece of music whole to count its samples
// costs the read and the memory of the whole file at start-up.

#include <SDL_audio.h>

#include <optional>
#include <string>

namespace engine {

struct WavLayout {
  SDL_AudioFormat format = 0;  // as SDL_LoadWAV reports it
  int channels = 0;
  int freq = 0;                // frames a second
  Uint32 dataBytes = 0;        // of whole frames, within the file
};

// Plain PCM of 8, 16 or 32 bits or 32-bit float; nothing for other encodings (SDL_LoadWAV
// decodes those) or a file that is not a readable WAV.
std::optional<WavLayout> ReadWavLayout(const std::string& file);

}  // namespace engine
