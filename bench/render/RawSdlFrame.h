#pragma once
// The benchmark frame drawn by a bare SDL loop: the same quads from the same
// atlas texture and the same pre-rendered texts, on a software renderer.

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
  };
  struct Text {
    SDL_Texture* texture;
    int left, top, w, h;
  };
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* atlas_ = nullptr;
  SDL_Texture* backdrop_ = nullptr;
  std::vector<Quad> backdropQuads_;  // the atlas rectangles; where they go is in backdropRects_
  std::vector<BackdropQuad> backdropRects_;
  std::vector<Quad> quads_;
  std::vector<Text> texts_;
};

}  // namespace bench
