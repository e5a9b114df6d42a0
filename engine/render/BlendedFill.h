#pragma once
// Large blended fills on SDL's software renderer (the screen dimmed under a menu): its
// blended rectangle fill costs some 34 instructions a pixel, while a 1:1 copy of an
// opaque picture at an alpha takes its per-surface alpha blitter, about 12.5.

#include <cstdint>

struct SDL_Renderer;
struct SDL_Rect;

namespace engine {

// Blends `rect` with colour `rgb` (0xRRGGBB) at `alpha` by copying strips of one kept
// opaque texture of the colour (as wide as the widest fill, a few rows tall, so that it
// costs little memory to make; refilled when the colour changes). False when the texture
// cannot be had, and nothing is drawn.
bool DrawBlendedFill(SDL_Renderer* renderer, const SDL_Rect& rect, uint32_t rgb, uint8_t alpha);

}  // namespace engine
