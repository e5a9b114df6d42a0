#pragma once
// A rejected piece of outside data (scene file, template, asset, settings).

#include <stdexcept>
#include <string>

namespace engine {

class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
