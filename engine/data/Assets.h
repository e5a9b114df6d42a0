#pragma once
// Packaged assets by path without extension, loaded once and shared.
//
// A module registers a loader per asset type; scene fields of type AssetRef<T>
// hold the loaded asset. Loaders throw DataError for bad files.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/data/DataError.h"

namespace engine {

class Assets {
 public:
  template <class T>
  using Loader = std::function<std::shared_ptr<T>(const std::string& path)>;

  template <class T>
  static void RegisterLoader(Loader<T> loader) {
    Loaders()[typeid(T)] = std::any(std::move(loader));
  }

  // The cached asset, loading it on first use. Throws DataError when it cannot be loaded.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    auto key = std::make_pair(std::type_index(typeid(T)), path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return std::any_cast<std::shared_ptr<T>>(it->second);
    auto found = Loaders().find(typeid(T));
    if (found == Loaders().end()) throw DataError("no loader for the asset type of \"" + path + "\"");
    std::shared_ptr<T> asset = std::any_cast<Loader<T>&>(found->second)(path);
    cache.emplace(key, asset);
    return asset;
  }

  // Drops cached assets (tests, or when resources change).
  static void ClearCache() { Cache().clear(); }

 private:
  static std::map<std::type_index, std::any>& Loaders();
  static std::map<std::pair<std::type_index, std::string>, std::any>& Cache();
};

// A scene field naming an asset by path ("Audio/MasterMixer"); empty when unset.
template <class T>
struct AssetRef {
  std::string path;
  std::shared_ptr<T> asset;
  T* get() const { return asset.get(); }
  T* operator->() const { return asset.get(); }
  explicit operator bool() const { return asset != nullptr; }
};

}  // namespace engine
