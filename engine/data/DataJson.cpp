/*
 * Turns JSON failures and resource lookup failures into DataError, so callers handle one exception
 * type whose text names the source.
 */
#include "engine/data/DataJson.h"

#include "engine/data/DataError.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

// Both numbers start at 1, and columns count bytes, so a multi-byte UTF-8 character advances the
// column by more than one. Byte offset 3 in "{\n x" gives 2:2.
std::string LineAndColumn(const std::string& text, size_t byte) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

}  // namespace

nlohmann::json ParseDataJson(const std::string& text, const std::string& source) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser's byte position starts at 1, with 0 for no position, while LineAndColumn takes an
    // offset from 0.
    throw DataError(source + ":" + LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": JSON syntax error: " + e.what());
  } catch (const nlohmann::json::exception& e) {
    throw DataError(source + ": " + e.what());
  }
}

DataResource ReadDataResource(const std::string& path) {
  std::error_code error;
  auto file = Platform::FindResource(path, error);
  auto text = file ? Platform::ReadResourceText(path, error) : std::nullopt;
  // Tested before the missing case, because a failed lookup or read also leaves file or text empty
  // and would otherwise be reported as a resource that does not exist.
  if (error) throw DataError("cannot read the packaged resource \"" + path + "\": " + error.message());
  if (!file || !text) throw DataError("no packaged resource \"" + path + "\"");
  return {std::move(*file), std::move(*text)};
}

}  // namespace engine
