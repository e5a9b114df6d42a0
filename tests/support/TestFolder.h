#pragma once
// ctest runs every test case as a process of its own, several at once, so each
// process keeps its files in a folder of its own.

#include <unistd.h>

#include <filesystem>
#include <string>

namespace aw_test {

inline std::filesystem::path ProcessTempFolder(const std::string& name) {
  return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

}  // namespace aw_test
