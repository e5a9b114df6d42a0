#pragma once
// ctest runs every test case as a process of its own, several at once, so each
// process keeps its files in a folder of its own.

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

namespace aw_test {

inline std::string ProcessToken() {
#ifdef __EMSCRIPTEN__
  // Under node every program reports the same process id; a random token tells them apart.
  static const std::string token = std::to_string(std::random_device{}());
  return token;
#else
  return std::to_string(::getpid());
#endif
}

inline std::filesystem::path ProcessTempFolder(const std::string& name) {
  return std::filesystem::temp_directory_path() / (name + "-" + ProcessToken());
}

}  // namespace aw_test
