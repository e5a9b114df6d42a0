#pragma once
// A picture decoded from a PNG, kept in memory; its textures (as is, mirrored left
// to right, and both again as a white silhouette for hit flashes) are made on first
// draw for the current renderer and remade when the renderer changes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

// Pixels of a picture, from its top-left.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class Image {
 public:
  // Takes ownership of the surface (32-bit ARGB), and of `pixelsOwner` when the surface
  // is a view of that one's pixels.
  explicit Image(SDL_Surface* surface, std::string source = {}, SDL_Surface* pixelsOwner = nullptr);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // Loads a PNG file (throws DataError when it cannot be read).
  static std::shared_ptr<Image> LoadFile(const std::string& file);

  int width() const;
  int height() const;
  SDL_Surface* surface() const { return surface_; }
  const std::string& source() const { return source_; }
  bool Contains(const PixelRect& area) const;
  // True when every pixel of the area has full opacity.
  bool IsOpaque(const PixelRect& area) const;
  // The smallest part of the area holding every pixel that is not fully transparent (w 0: none).
  PixelRect VisibleBounds(const PixelRect& area) const;
  // The one ARGB colour of a small area whose pixels are all alike (a swatch stretched over
  // the screen, drawn as a filled rectangle); none for a larger or a varied one.
  std::optional<uint32_t> UniformColor(const PixelRect& area) const;

  // The texture for the renderer in use (nullptr on the null backend). The mirrored
  // one holds picture column x at width() - 1 - x; the silhouette is white with the
  // picture's alpha.
  SDL_Texture* Texture(SDL_Renderer* renderer, bool mirrored = false, bool silhouette = false);
  // The area stretched to w x h by nearest pixel, as SDL's software renderer stretches,
  // and tinted (ARGB bytes) as it tints: that renderer blends a plain copy 1:1 several times
  // faster than it stretches, tints and blends in one go (a screen-wide band or panel is
  // hundreds of thousands of pixels). Kept for the last few sizes asked for per picture;
  // a new tint of a kept size refills it (a fade costs that once a frame, still cheaper).
  SDL_Texture* StretchedTexture(SDL_Renderer* renderer, const PixelRect& area, int w, int h, uint32_t tint = 0xFFFFFFFFu);

 private:
  struct CachedTexture {
    SDL_Texture* texture = nullptr;
    uint64_t generation = 0;
  };
  struct Stretched {
    PixelRect area;
    int w = 0, h = 0;
    uint32_t tint = 0;
    CachedTexture cached;
    uint64_t lastUse = 0;
  };
  static constexpr size_t kStretchedKept = 8;
  SDL_Surface* surface_;
  SDL_Surface* pixelsOwner_;
  std::string source_;
  CachedTexture textures_[4];  // as is, mirrored, silhouette, mirrored silhouette
  std::vector<Stretched> stretched_;
  uint64_t stretchUses_ = 0;
};

namespace detail {
// Bumped whenever a renderer is made or destroyed: textures of older ones are gone.
uint64_t RendererGeneration();
void BumpRendererGeneration();
}  // namespace detail

}  // namespace engine
