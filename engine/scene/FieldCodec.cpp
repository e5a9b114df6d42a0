/*
 * Holds the readers that need no template parameter: vectors, colours and object references, with
 * the number check and error helpers they share. Each reader picks a branch by the shape of the
 * JSON value and throws when no shape fits. Numbers pass through ReadFloat, so the range check
 * also covers each vector and colour component given as a number.
 */
#include "engine/scene/FieldCodec.h"

#include "engine/scene/TypeRegistry.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {
namespace detail {

void ThrowWrongType(const nlohmann::json& value, const char* expected) {
  throw DataError(std::string("expected ") + expected + ", found " + value.type_name());
}

float ReadFloat(const nlohmann::json& value) {
  if (!value.is_number()) ThrowWrongType(value, "a number");
  // A double past float's range would turn into infinity (or worse) further on.
  const double number = value.get<double>();
  // 1e39 fits a double but is beyond float's largest value, about 3.4e38, so it is refused here.
  if (std::abs(number) > std::numeric_limits<float>::max())
    throw DataError("the number " + value.dump() + " is out of range");
  return static_cast<float>(number);
}

void ThrowOutsideLimits(const nlohmann::json& value, const std::string& min, const std::string& max) {
  throw DataError(value.dump() + " is outside " + min + " to " + max);
}

}  // namespace detail

namespace {

// An absent key counts as 0, so {"x": 2} reads as (2, 0); a key that is present must still hold a
// number, and null throws.
float Member(const nlohmann::json& v, const char* key) {
  auto it = v.find(key);
  return it == v.end() ? 0.0f : detail::ReadFloat(*it);
}

}  // namespace

void FieldCodec<Vec2>::Read(const nlohmann::json& v, Vec2& out, LoadContext&) {
  if (v.is_array() && v.size() == 2) {
    out = {detail::ReadFloat(v[0]), detail::ReadFloat(v[1])};
  } else if (v.is_object()) {
    out = {Member(v, "x"), Member(v, "y")};
  } else {
    detail::ThrowWrongType(v, "[x, y]");
  }
}

void FieldCodec<Vec3>::Read(const nlohmann::json& v, Vec3& out, LoadContext&) {
  if (v.is_array() && (v.size() == 2 || v.size() == 3)) {
    out = {detail::ReadFloat(v[0]), detail::ReadFloat(v[1]), v.size() == 3 ? detail::ReadFloat(v[2]) : 0.0f};
  } else if (v.is_object()) {
    out = {Member(v, "x"), Member(v, "y"), Member(v, "z")};
  } else {
    detail::ThrowWrongType(v, "[x, y, z]");
  }
}

void FieldCodec<Color>::Read(const nlohmann::json& v, Color& out, LoadContext&) {
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    out = {detail::ReadFloat(v[0]), detail::ReadFloat(v[1]), detail::ReadFloat(v[2]),
           v.size() == 4 ? detail::ReadFloat(v[3]) : 1.0f};
    return;
  }
  if (v.is_string()) {
    const std::string text = v.get<std::string>();
    // The digits are checked up front because strtol would quietly stop at the first character
    // that is not hexadecimal.
    const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                         text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shapeOk) throw DataError("colour \"" + text + "\" is not #rrggbb or #rrggbbaa");
    // For "#ff8000" the pairs at 1, 3 and 5 are 255, 128 and 0, giving about (1, 0.502, 0) with
    // alpha 1.
    auto channel = [&](size_t at) { return std::strtol(text.substr(at, 2).c_str(), nullptr, 16) / 255.0f; };
    out = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
    return;
  }
  detail::ThrowWrongType(v, "a colour");
}

void FieldCodec<Ref<GameObject>>::Read(const nlohmann::json& v, Ref<GameObject>& out, LoadContext& context) {
  out = v.is_null() ? Ref<GameObject>() : Ref<GameObject>(context.ResolveObject(v));
}

}  // namespace engine
