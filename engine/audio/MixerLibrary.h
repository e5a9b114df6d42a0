#pragma once
// SDL_mixer, opened when a sound that is not a WAV file is first read rather than at
// start-up: it pulls in a dozen decoders (MIDI synthesis, tracker modules, ...) whose
// libraries cost start-up time and that the WAV sounds never need. The web build links
// it as ever. The functions keep SDL_mixer's names without the "Mix_" prefix.

#include <SDL_mixer.h>

#include <string>

namespace engine {

#define AW_MIXER_FUNCTIONS(X) X(Init) X(QuerySpec) X(LoadWAV_RW) X(FreeChunk)

struct MixerFunctions {
#define AW_MIXER_POINTER(name) decltype(&::Mix_##name) name = nullptr;
  AW_MIXER_FUNCTIONS(AW_MIXER_POINTER)
#undef AW_MIXER_POINTER
};

// SDL_mixer, loaded once with its OGG decoder initialised (thread-safe); nullptr when
// the system's copy cannot be loaded or lacks a function, with the reason in `error`.
const MixerFunctions* Mixer(std::string& error);

}  // namespace engine
