/*
 * Tells the asset store how to load clips and mixers, and adds AudioSource to the type registry
 * unless it is already there.
 */
#include "engine/audio/AudioRegistry.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/Assets.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void RegisterAudioAssetLoaders() {
  Assets::RegisterLoader<AudioClip>(AudioClip::Load);
  Assets::RegisterLoader<AudioMixer>(AudioMixer::Load);
}

void RegisterAudioTypes(TypeRegistry& registry) {
  RegisterAudioAssetLoaders();
  if (!registry.Find(typeid(AudioSource))) registry.Add<AudioSource>();
}

}  // namespace engine
