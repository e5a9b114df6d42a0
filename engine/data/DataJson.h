#pragma once
// Reads and parses the text of a data file (scene, template, controller, settings) as JSON.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Throws DataError naming `source`: line and column for syntax errors, the number for one
// that no double holds (1e400).
nlohmann::json ParseDataJson(const std::string& text, const std::string& source);

struct DataResource {
  std::filesystem::path file;
  std::string text;
};
// The packaged resource at `path` (without extension). Throws DataError when there is none,
// and one that gives the reason when it exists but cannot be read (out of file handles).
DataResource ReadDataResource(const std::string& path);

}  // namespace engine
