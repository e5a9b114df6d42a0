#pragma once
// Fonts by resource path and point size, opened once ("fonts/DejaVuSans" is bundled).

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

inline constexpr const char* kDefaultFont = "fonts/DejaVuSans";

namespace Fonts {
// The font at that size, or nullptr (logged once) when it cannot be opened.
TTF_Font* Get(const std::string& path, int pointSize);
// Width and height in pixels of a UTF-8 text; zero without a font.
void Measure(const std::string& path, int pointSize, const std::string& text, int& width, int& height);
}  // namespace Fonts

}  // namespace engine
