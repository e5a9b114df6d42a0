#pragma once
// The benchmark frame drawn by a bare SDL loop: the same quads from the same
// atlas texture (the hit flashes from a white copy of it made once), the debris as
// one filled-rectangle call per burst, the hurt edge's bands stretched and faded from
// the effects atlas once and blended 1:1, and the same pre-rendered texts, on a
// software renderer.

#include <SDL_rect.h>
#include <SDL_pixels.h>

#include <cstdint>
#include <vector>

#include "bench/render/FrameLayout.h"

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace bench {

class RawSdlFrame {
 public:
  explicit RawSdlFrame(const FrameLayout& layout);
  ~RawSdlFrame();
  RawSdlFrame(const RawSdlFrame&) = delete;
  RawSdlFrame& operator=(const RawSdlFrame&) = delete;

  void Draw();
  std::vector<uint32_t> Pixels() const;  // ARGB of the last frame, row by row

 private:
  struct Quad {
    int srcX, srcY, w, h, left, top;
    bool mirrored, opaque;
    uint8_t flash;  // the white copy's opacity; 0 draws none
  };
  struct Debris {
    SDL_Color color;
    std::vector<SDL_Rect> rects;
  };
  struct Text {
    SDL_Texture* texture;
    int left, top, w, h;
  };
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* atlas_ = nullptr;
  SDL_Texture* whiteAtlas_ = nullptr;
  SDL_Texture* backdrop_ = nullptr;
  SDL_Texture* effects_ = nullptr;
  std::vector<Quad> backdropQuads_;  // the atlas rectangles; where they go is in backdropRects_
  std::vector<PictureQuad> backdropRects_;
  std::vector<Quad> quads_;
  std::vector<Debris> debris_;
  std::vector<SDL_Texture*> edgeBands_;  // the hurt edge's bands, stretched and faded
  std::vector<SDL_Rect> edgeRects_;
  std::vector<Text> texts_;
};

}  // namespace bench
