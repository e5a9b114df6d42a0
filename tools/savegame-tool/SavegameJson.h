#pragma once
// The savegame as one JSON object: the fifteen fields by name in declaration
// order, each map as an array of [key, value] pairs in the map's order.

#include <nlohmann/json.hpp>

#include "game/persistence/Savegame.h"

namespace savegame_tool {

nlohmann::ordered_json ToJson(const TavrelGames::Aerowisp::Data::Savegame& savegame);
// Missing fields keep the record's initial values; unknown fields are ignored.
// Throws std::invalid_argument naming the field that has the wrong type or range.
TavrelGames::Aerowisp::Data::Savegame FromJson(const nlohmann::ordered_json& json);

}  // namespace savegame_tool
