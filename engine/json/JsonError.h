#pragma once
// Raised when a text is not the JSON record it is read as.

#include <stdexcept>
#include <string>

namespace engine {

class JsonError : public std::runtime_error {
 public:
  explicit JsonError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
