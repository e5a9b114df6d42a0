/*
 * Plain records for the JSON reader: each pairs its members with their key names in JsonFields,
 * and the outer one holds a list of the inner.
 */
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
  // A member left out of this tuple is invisible to code that walks it.
  static constexpr auto JsonFields() {
    return std::tuple{engine::JsonField("key", &LocalizationItem::key),
                      engine::JsonField("value", &LocalizationItem::value)};
  }
};

struct LocalizationData {
  std::vector<LocalizationItem> items;
  static constexpr auto JsonFields() { return std::tuple{engine::JsonField("items", &LocalizationData::items)}; }
};

}  // namespace TavrelGames::Localization
