#pragma once
// The audio folder's component types, registered in one list, and its asset loader.

namespace engine {
class TypeRegistry;
// Also registers the clip loader, so scene data can name clips.
void RegisterAudioTypes(TypeRegistry& registry);
// Clips by resource path ("demo/click" finds demo/click.wav or .ogg); idempotent.
void RegisterAudioAssetLoaders();
}  // namespace engine
