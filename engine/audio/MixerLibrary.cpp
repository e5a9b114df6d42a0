/*
 * Fills one table of SDL_mixer functions, linked in on Emscripten and looked up in the shared
 * library elsewhere, so callers are the same for both.
 */
#include "engine/audio/MixerLibrary.h"

#include <type_traits>

#ifndef __EMSCRIPTEN__
#include "engine/platform/SharedLibrary.h"
#endif

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__
struct LoadedMixer {
  MixerFunctions functions;
  bool complete = true;
  std::string error;

  LoadedMixer() {
#define AW_MIXER_LINKED(name) functions.name = &::Mix_##name;
    AW_MIXER_FUNCTIONS(AW_MIXER_LINKED)
#undef AW_MIXER_LINKED
    functions.Init(MIX_INIT_OGG);
  }
};
#else
// Members are initialised in this order, and complete reads library, so library has to stay first.
// It also keeps the library open for as long as the pointers are in use.
struct LoadedMixer {
  SharedLibrary library{"libSDL2_mixer-2.0.so.0"};
  MixerFunctions functions;
  bool complete = library.loaded();
  std::string error;

  LoadedMixer() {
#define AW_MIXER_RESOLVE(name)                                                                       \
  functions.name = library.Function<std::remove_pointer_t<decltype(functions.name)>>("Mix_" #name); \
  complete = complete && functions.name;
    AW_MIXER_FUNCTIONS(AW_MIXER_RESOLVE)
#undef AW_MIXER_RESOLVE
    if (complete)
      functions.Init(MIX_INIT_OGG);
    else
      error = library.error();
  }
};
#endif

}  // namespace

const MixerFunctions* Mixer(std::string& error) {
  // Built once, on the first call; a failed load is not tried again, and later calls report the
  // same error.
  static const LoadedMixer mixer;
  if (mixer.complete) return &mixer.functions;
  error = mixer.error;
  return nullptr;
}

}  // namespace engine
