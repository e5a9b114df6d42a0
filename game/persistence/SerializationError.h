#pragma once
// Raised for bytes that are not a valid savegame stream or not valid Base64.

#include <stdexcept>
#include <string>

namespace TavrelGames::Aerowisp::Data {

class SerializationError : public std::runtime_error {
 public:
  explicit SerializationError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace TavrelGames::Aerowisp::Data
