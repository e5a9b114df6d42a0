#pragma once
// Parses the text of a data file (scene, template, controller, settings) as JSON.

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Throws DataError naming `source`: line and column for syntax errors, the number for one
// that no double holds (1e400).
nlohmann::json ParseDataJson(const std::string& text, const std::string& source);

}  // namespace engine
