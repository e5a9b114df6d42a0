#pragma once
// A picture decoded from a PNG, kept in memory; its texture is made on first draw
// for the current renderer and remade when the renderer changes.

#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Image {
 public:
  // Takes ownership of the surface.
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
  // True when every pixel of the rectangle has full opacity.
  bool IsOpaque(int x, int y, int w, int h) const;

  // The texture for the renderer in use (nullptr on the null backend).
  SDL_Texture* Texture(SDL_Renderer* renderer);

 private:
  SDL_Surface* surface_;
  std::string source_;
  SDL_Texture* texture_ = nullptr;
  uint64_t textureGeneration_ = 0;
};

namespace detail {
// Bumped whenever a renderer is made or destroyed: textures of older ones are gone.
uint64_t RendererGeneration();
void BumpRendererGeneration();
}  // namespace detail

}  // namespace engine
