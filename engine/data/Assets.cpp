/*
 * Holds the loader table and asset cache as function-local statics, built on first use, so
 * registration during static initialisation finds them ready.
 */
#include "engine/data/Assets.h"

namespace engine {

std::map<std::type_index, std::any>& Assets::Loaders() {
  static std::map<std::type_index, std::any> loaders;
  return loaders;
}

std::map<std::pair<std::type_index, std::string>, std::any>& Assets::Cache() {
  static std::map<std::pair<std::type_index, std::string>, std::any> cache;
  return cache;
}

}  // namespace engine
