#pragma once
// Large blended fills on SDL's software renderer (the screen dimmed under a menu): its
// blended rectangle fill costs some 34 instructions a pixel, while a 1:1 copy of an
// opaque picture at an alpha takes its per-surface alpha blitter, several times faster.

#include <cstdint>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// An opaque texture of one colour (0xRRGGBB), at least w x h, blending when copied, for
// `renderer`. One is kept, as large as the largest asked for, refilled when the colour
// changes; nullptr when it cannot be made.
SDL_Texture* SolidTexture(SDL_Renderer* renderer, int w, int h, uint32_t rgb);

}  // namespace engine
