#pragma once
// The language file's records: {"items": [{"key": "...", "value": "..."}, ...]}.

#include <string>
#include <tuple>
#include <vector>

#include "engine/json/JsonRecord.h"

namespace TavrelGames::Localization {

struct LocalizationItem {
  std::string key;
  std::string value;
  static constexpr auto JsonFields() {
    return std::tuple{engine::json::Field("key", &LocalizationItem::key),
                      engine::json::Field("value", &LocalizationItem::value)};
  }
};

struct LocalizationData {
  std::vector<LocalizationItem> items;
  static constexpr auto JsonFields() { return std::tuple{engine::json::Field("items", &LocalizationData::items)}; }
};

}  // namespace TavrelGames::Localization
