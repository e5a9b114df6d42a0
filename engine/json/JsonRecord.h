#pragma once
// Plain records to and from JSON. A record lists its public fields once, in
// declaration order:
//
//   struct HighScore {
//     std::int32_t userid = 0;
//     std::int64_t highscore = 0;
//     static constexpr auto JsonFields() {
//       return std::tuple{engine::JsonField("userid", &HighScore::userid),
//                         engine::JsonField("highscore", &HighScore::highscore)};
//     }
//   };
//
// Writing gives one key per field in that order with no white space. Reading
// sets only the keys present (missing keys and null values keep the field's
// initial value), ignores extra keys, and throws JsonError for text that is
// not JSON, a root that is not an object, or a value of the wrong type or out
// of the field's range. Field types: bool, integers, floating point,
// std::string, nested records and std::vector of these.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/JsonError.h"

namespace engine {

template <class Record, class Value>
struct JsonField {
  const char* name;
  Value Record::*member;
  constexpr JsonField(const char* name, Value Record::*member) : name(name), member(member) {}
};

template <class T>
concept JsonRecord = requires { T::JsonFields(); };

// Parses text into a JSON value; throws JsonError with the parser's reason.
nlohmann::json ParseJsonText(std::string_view text);
// Compact text; invalid UTF-8 in strings is replaced rather than thrown on.
std::string DumpCompactJson(const nlohmann::ordered_json& value);

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
nlohmann::ordered_json ToValue(const T& value);

template <class T>
void FromValue(const nlohmann::json& value, T& out, const std::string& where);

template <JsonRecord T>
nlohmann::ordered_json RecordToValue(const T& record) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  std::apply([&](const auto&... field) { ((object[field.name] = ToValue(record.*(field.member))), ...); },
             T::JsonFields());
  return object;
}

template <JsonRecord T>
void RecordFromValue(const nlohmann::json& value, T& record, const std::string& where) {
  if (!value.is_object()) throw JsonError(where + "expected a JSON object");
  std::apply(
      [&](const auto&... field) {
        (([&] {
           const auto found = value.find(field.name);
           if (found != value.end() && !found->is_null())
             FromValue(*found, record.*(field.member), where + "'" + field.name + "': ");
         }()),
         ...);
      },
      T::JsonFields());
}

template <class T>
nlohmann::ordered_json ToValue(const T& value) {
  if constexpr (JsonRecord<T>) {
    return RecordToValue(value);
  } else if constexpr (IsVector<T>::value) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& item : value) array.push_back(ToValue(item));
    return array;
  } else {
    static_assert(std::is_arithmetic_v<T> || std::is_same_v<T, std::string>, "unsupported JSON field type");
    return value;
  }
}

template <class T>
void FromValue(const nlohmann::json& value, T& out, const std::string& where) {
  if constexpr (JsonRecord<T>) {
    RecordFromValue(value, out, where);
  } else if constexpr (IsVector<T>::value) {
    if (!value.is_array()) throw JsonError(where + "expected an array");
    T items;
    for (const auto& item : value) FromValue(item, items.emplace_back(), where);
    out = std::move(items);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string()) throw JsonError(where + "expected a string");
    out = value.get<std::string>();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) throw JsonError(where + "expected true or false");
    out = value.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    using Limits = std::numeric_limits<T>;
    if (value.is_number_unsigned()) {
      const auto number = value.get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(Limits::max())) throw JsonError(where + "number out of range");
      out = static_cast<T>(number);
    } else if (value.is_number_integer()) {
      const auto number = value.get<std::int64_t>();
      if (number < static_cast<std::int64_t>(Limits::min()) ||
          (number > 0 && static_cast<std::uint64_t>(number) > static_cast<std::uint64_t>(Limits::max())))
        throw JsonError(where + "number out of range");
      out = static_cast<T>(number);
    } else {
      throw JsonError(where + "expected an integer");
    }
  } else {
    static_assert(std::is_floating_point_v<T>, "unsupported JSON field type");
    if (!value.is_number()) throw JsonError(where + "expected a number");
    out = value.get<T>();
  }
}

}  // namespace detail

template <JsonRecord T>
std::string ToJson(const T& record) {
  return DumpCompactJson(detail::RecordToValue(record));
}

// Reads into a copy of `initial`, so fields that the text lacks keep its values.
template <JsonRecord T>
T FromJson(std::string_view text, T initial = T{}) {
  detail::RecordFromValue(ParseJsonText(text), initial, "");
  return initial;
}

}  // namespace engine
