/*
 * Opens fonts through SDL_ttf on demand and keeps one handle per path and point size, which
 * callers borrow and must not close. Measuring goes through the same cache as fetching a handle
 * for drawing, so both work with the same font.
 */
#include "engine/text/Font.h"

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <set>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine::Fonts {

namespace {
struct FontCloser {
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
}  // namespace

TTF_Font* Get(const std::string& path, int pointSize) {
  // Kept for the process's life and closed at its end, so leak checkers see them freed.
  static std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, FontCloser>> fonts;
  static std::set<std::string> reported;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    if (reported.insert("ttf").second) Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
    return nullptr;
  }
  auto key = std::make_pair(path, pointSize);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second.get();
  TTF_Font* font = nullptr;
  if (auto file = Platform::FindResource(path)) font = TTF_OpenFont(file->string().c_str(), pointSize);
  // Reported by path alone: a font that fails at sizes 12 and 24 is logged once.
  if (!font && reported.insert(path).second) Log::Error("The font \"" + path + "\" could not be opened.");
  // A failure is stored as null too, so later calls neither search nor open again.
  fonts[key].reset(font);
  return font;
}

void Measure(const std::string& path, int pointSize, const std::string& text, int& width, int& height) {
  width = height = 0;
  if (TTF_Font* font = Get(path, pointSize)) {
    if (text.empty())
      height = TTF_FontHeight(font);
    else
      TTF_SizeUTF8(font, text.c_str(), &width, &height);
  }
}

}  // namespace engine::Fonts
