#include "engine/text/LineBreaking.h"

namespace engine {
namespace {

// Length of the UTF-8 sequence that starts with `lead` (1 for stray bytes).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Longest prefix of `word` (at least one character) that fits `maxWidth`.
size_t FittingPrefix(std::string_view word, float maxWidth, const TextWidth& widthOf) {
  size_t fits = std::min(SequenceLength(static_cast<unsigned char>(word[0])), word.size());
  for (size_t end = fits; end < word.size();) {
    end = std::min(end + SequenceLength(static_cast<unsigned char>(word[end])), word.size());
    if (widthOf(word.substr(0, end)) > maxWidth) break;
    fits = end;
  }
  return fits;
}

void WrapParagraph(std::string_view paragraph, float maxWidth, const TextWidth& widthOf,
                   std::vector<std::string>& lines) {
  if (maxWidth <= 0 || widthOf(paragraph) <= maxWidth) {
    lines.emplace_back(paragraph);
    return;
  }
  std::string line;
  bool lineHasWord = false;
  size_t at = 0;
  // Leading blanks of the paragraph belong to its first line (indentation).
  while (at < paragraph.size() && paragraph[at] == ' ') line += paragraph[at++];
  while (at < paragraph.size()) {
    size_t wordEnd = paragraph.find(' ', at);
    if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
    std::string_view word = paragraph.substr(at, wordEnd - at);
    size_t next = wordEnd;
    while (next < paragraph.size() && paragraph[next] == ' ') ++next;
    const std::string_view gap = paragraph.substr(wordEnd, next - wordEnd);
    at = next;

    if (lineHasWord && widthOf(line + std::string(word)) > maxWidth) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(std::move(line));
      line.clear();
      lineHasWord = false;
    }
    // A word too wide for a line of its own is cut into pieces that fit.
    while (!lineHasWord && widthOf(line + std::string(word)) > maxWidth && !word.empty()) {
      const size_t piece = FittingPrefix(word, maxWidth - widthOf(line), widthOf);
      if (piece == word.size()) break;  // one glyph wider than the line: it stays on its own
      lines.push_back(line + std::string(word.substr(0, piece)));
      line.clear();
      word.remove_prefix(piece);
    }
    line += word;
    lineHasWord = lineHasWord || !word.empty();
    line += gap;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> BreakLines(std::string_view text, float maxWidth, const TextWidth& widthOf) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string_view paragraph = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    WrapParagraph(paragraph, maxWidth, widthOf, lines);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace engine
