#include "engine/json/JsonRecord.h"

namespace engine {

nlohmann::json ParseJsonText(std::string_view text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& error) {
    // Also a number beyond any type ("1e400" is out_of_range, not a parse error).
    throw JsonError(std::string("not valid JSON: ") + error.what());
  }
}

std::string DumpCompactJson(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
