#pragma once
// A picture decoded from a PNG, kept in memory; its textures (as is, mirrored left
// to right, and both again as a white silhouette for hit flashes) are made on first
// draw for the current renderer and remade when the renderer changes.

#include <cstdint>
#include <memory>
#include <string>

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
  // Takes ownership of the surface (32-bit ARGB).
  explicit Image(SDL_Surface* surface, std::string source = {});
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

  // The texture for the renderer in use (nullptr on the null backend). The mirrored
  // one holds picture column x at width() - 1 - x; the silhouette is white with the
  // picture's alpha.
  SDL_Texture* Texture(SDL_Renderer* renderer, bool mirrored = false, bool silhouette = false);

 private:
  struct CachedTexture {
    SDL_Texture* texture = nullptr;
    uint64_t generation = 0;
  };
  SDL_Surface* surface_;
  std::string source_;
  CachedTexture textures_[4];  // as is, mirrored, silhouette, mirrored silhouette
};

namespace detail {
// Bumped whenever a renderer is made or destroyed: textures of older ones are gone.
uint64_t RendererGeneration();
void BumpRendererGeneration();
}  // namespace detail

}  // namespace engine
