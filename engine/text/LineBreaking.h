#pragma once
// Splits a UTF-8 text into the lines it is drawn in: at every "\n" ("\r\n" too),
// and, when a width is given, between words so that no line is wider than it.
// A word wider than the width on its own is broken between characters. Blanks
// at a wrap are dropped; blanks the text starts a paragraph with are kept.
// Pure: widths come from the caller, so it runs without a font or a window.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The drawn width of a piece of text (one line, no "\n").
using TextWidth = std::function<float(std::string_view)>;

// maxWidth <= 0: only the explicit line breaks. An empty text is one empty line.
std::vector<std::string> BreakLines(std::string_view text, float maxWidth, const TextWidth& widthOf);

}  // namespace engine
