// Line breaking over made-up glyph widths: explicit breaks, wrapping between
// words, words wider than a line, and UTF-8 characters kept whole.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/LineBreaking.h"

namespace {

// 10 pixels per character (a UTF-8 sequence counts once), 20 for a "W".
float Width(std::string_view text) {
  float width = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80) continue;
    width += c == 'W' ? 20 : 10;
  }
  return width;
}

struct Case {
  const char* text;
  float maxWidth;
  std::vector<std::string> lines;
};

TEST(LineBreaking, BreaksAtNewlinesAndBetweenWords) {
  const Case cases[] = {
      {"", 0, {""}},
      {"no wrap at all, however long", 0, {"no wrap at all, however long"}},
      {"a\nb", 0, {"a", "b"}},
      {"a\n\nb", 0, {"a", "", "b"}},
      {"a\r\nb\n", 0, {"a", "b", ""}},
      {"ab cd", 50, {"ab cd"}},                       // exactly the width
      {"one two three", 70, {"one two", "three"}},
      {"one  two", 40, {"one", "two"}},                // the blanks at a wrap go
      {"  indented text", 100, {"  indented", "text"}},  // leading blanks stay
      {"WW WW", 80, {"WW", "WW"}},                     // widths per glyph, not per byte
      {"first line\nsecond line here", 100, {"first line", "second", "line here"}},
      {"trailing   ", 90, {"trailing"}},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::BreakLines(c.text, c.maxWidth, Width), c.lines) << c.text;
}

TEST(LineBreaking, CutsWordsWiderThanALineBetweenCharacters) {
  const Case cases[] = {
      {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
      {"a verylongword b", 40, {"a", "very", "long", "word", "b"}},
      {"Größenänderung", 30, {"Grö", "ßen", "änd", "eru", "ng"}},  // never inside a UTF-8 sequence
      {"abc", 5, {"a", "b", "c"}},                               // narrower than a glyph: one per line
  };
  for (const Case& c : cases) EXPECT_EQ(engine::BreakLines(c.text, c.maxWidth, Width), c.lines) << c.text;
}

TEST(LineBreaking, NoLineIsWiderThanTheWidth) {
  const std::string text =
      "Halte so lange durch, wie du kannst: Die Kreaturen kommen immer wieder und werden mit jedem Abschuss zäher.";
  for (float width : {90.f, 130.f, 250.f, 400.f}) {  // each word fits a line
    const auto lines = engine::BreakLines(text, width, Width);
    std::string joined;
    for (const std::string& line : lines) {
      EXPECT_LE(Width(line), width) << line;
      joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, text) << "only blanks at the wraps are dropped, at width " << width;
  }
}

}  // namespace
