/*
 * The field's C++ type selects a FieldCodec specialization at compile time, and its Read checks
 * the JSON type before converting. Lists call the codec of their element type, so nested lists
 * work by recursion. Object and component references go through the LoadContext, which turns the
 * written value into a pointer, while asset fields go to Assets by path.
 */
#pragma once
// Reads one scene-data value into a field of a given C++ type. Throws DataError
// with a short description of what was wrong; the loader adds file, object,
// component and field.

#include <string>
#include <type_traits>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Assets.h"
#include "engine/data/DataError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LoadContext.h"

namespace engine {

class GameObject;
class TemplateRef;

// Declared but not defined, so a field type without a specialization fails to compile. Enable is
// the slot in which the enable_if_t conditions below accept or reject a type.
template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
[[noreturn]] void ThrowWrongType(const nlohmann::json& value, const char* expected);
float ReadFloat(const nlohmann::json& value);
}  // namespace detail

// bool counts as integral in C++, so it is excluded here and left to its own codec, which accepts
// only true and false.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const nlohmann::json& v, T& out, LoadContext&) {
    // A number written as 1.0 is stored as floating point by the JSON library and is refused, even
    // though its value is whole.
    if (!v.is_number_integer()) detail::ThrowWrongType(v, "an integer");
    if constexpr (std::is_signed_v<T>) {
      const auto n = v.get<int64_t>();
      if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) throw DataError("integer out of range");
      out = static_cast<T>(n);
    } else {
      // The sign is tested before reading as uint64_t, since -1 would otherwise wrap to a huge
      // value. For a uint8_t field, 255 passes and 256 throws.
      if (v.is_number_unsigned() || v.get<int64_t>() >= 0) {
        const auto n = v.get<uint64_t>();
        if (n > std::numeric_limits<T>::max()) throw DataError("integer out of range");
        out = static_cast<T>(n);
      } else {
        throw DataError("integer out of range");
      }
    }
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(const nlohmann::json& v, T& out, LoadContext&) {
    // Only float needs the range check in ReadFloat, as JSON numbers are held as doubles and
    // narrowing could overflow.
    if constexpr (std::is_same_v<T, float>)
      out = detail::ReadFloat(v);
    else {
      if (!v.is_number()) detail::ThrowWrongType(v, "a number");
      out = v.get<T>();
    }
  }
};

template <>
struct FieldCodec<bool> {
  static void Read(const nlohmann::json& v, bool& out, LoadContext&) {
    if (!v.is_boolean()) detail::ThrowWrongType(v, "true or false");
    out = v.get<bool>();
  }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const nlohmann::json& v, std::string& out, LoadContext&) {
    if (!v.is_string()) detail::ThrowWrongType(v, "a text");
    out = v.get<std::string>();
  }
};

// Enumerations are written as their numbers.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(const nlohmann::json& v, T& out, LoadContext&) {
    if (!v.is_number_integer()) detail::ThrowWrongType(v, "an enumeration number");
    out = static_cast<T>(v.get<int64_t>());
  }
};

template <>
struct FieldCodec<Vec2> {
  static void Read(const nlohmann::json& v, Vec2& out, LoadContext&);
};
template <>
struct FieldCodec<Vec3> {
  static void Read(const nlohmann::json& v, Vec3& out, LoadContext&);
};
// [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static void Read(const nlohmann::json& v, Color& out, LoadContext&);
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const nlohmann::json& v, std::vector<T>& out, LoadContext& context) {
    if (!v.is_array()) detail::ThrowWrongType(v, "a list");
    // Items are read into a local list that replaces out only at the end, so a bad item leaves the
    // field's earlier contents untouched. The elements are made first and then filled, so T must
    // be default constructible.
    std::vector<T> items(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      try {
        FieldCodec<T>::Read(v[i], items[i], context);
      } catch (const DataError& e) {
        // Each list level adds its own index in front, so a text inside a nested list reports
        // "item 2: item 0: expected a number, found string".
        throw DataError("item " + std::to_string(i) + ": " + e.what());
      }
    }
    out = std::move(items);
  }
};

// References to objects and components of the same file: {"object": ID} or null.
template <>
struct FieldCodec<Ref<GameObject>> {
  static void Read(const nlohmann::json& v, Ref<GameObject>& out, LoadContext& context);
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<!std::is_same_v<T, GameObject>>> {
  static void Read(const nlohmann::json& v, Ref<T>& out, LoadContext& context) {
    if (v.is_null()) {
      out = nullptr;
      return;
    }
    // The context knows nothing of T, so the lambda carries the typed lookup to it and hands the
    // result back as a plain Component.
    Component* c = context.ResolveComponent(v, [](GameObject& o) -> Component* { return o.template GetComponent<T>(); });
    // The cast checks the type of whatever was resolved; a null result stays null through
    // dynamic_cast and ends in the same error.
    T* typed = dynamic_cast<T*>(c);
    if (!typed) throw DataError("the referenced component has the wrong type");
    out = Ref<T>(typed);
  }
};

template <class T>
struct FieldCodec<AssetRef<T>> {
  static void Read(const nlohmann::json& v, AssetRef<T>& out, LoadContext&) {
    if (v.is_null()) {
      out = {};
      return;
    }
    if (!v.is_string()) detail::ThrowWrongType(v, "an asset path");
    out.path = v.get<std::string>();
    // The path is kept beside the loaded asset. A null value takes the branch above, which clears
    // both and loads nothing.
    out.asset = Assets::Load<T>(out.path);
  }
};

}  // namespace engine
