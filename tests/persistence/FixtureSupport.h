#pragma once
// Loads the reference streams and the values they hold.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/persistence/Savegame.h"

namespace aerowisp_test {

std::vector<std::string> FixtureNames();
// The file of a reference stream kept beside the tests, e.g. ("b-full", ".bin").
std::string FixturePath(const std::string& name, const std::string& suffix);
std::vector<uint8_t> FixtureBytes(const std::string& name);
nlohmann::ordered_json FixtureValues(const std::string& name);
std::vector<uint8_t> ReadFileBytes(const std::string& path);

// The record described by an expected-values object (maps as JSON objects in order).
// Version counts one insertion per entry, as the writing program built them.
TavrelGames::Aerowisp::Data::Savegame SavegameFromValues(const nlohmann::ordered_json& values);

// The stream with its library record (the writing module's name) cut out.
std::vector<uint8_t> WithoutLibraryRecord(const std::vector<uint8_t>& stream);

}  // namespace aerowisp_test
