/*
 * Plain float vectors, a colour and a few scalar helpers, passed and returned by value. Arithmetic
 * works component by component and yields new values; the compound assignments of Vec2 change it
 * in place. Equality compares floats exactly, so results of rounded arithmetic may differ where
 * the maths says equal. Angles enter Rotate in degrees and pass through DegToRad before the
 * trigonometric calls, which take radians.
 */
#pragma once
// Small value types shared by every engine module. Units: world units, degrees.

#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  // Needs no square root, so it suits comparisons against a squared distance.
  constexpr float LengthSquared() const { return x * x + y * y; }
  // A vector no longer than 1e-6 gives (0, 0) instead of a division by nearly nothing, so callers
  // can't count on a unit length.
  Vec2 Normalized() const {
    const float l = Length();
    return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
  }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 can be passed where a Vec3 is expected and lands at z = 0; xy() goes
  // the other way and drops z.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Colour channels in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // t is not clamped: 0 gives a, 1 gives b, and values outside extrapolate, possibly beyond the
  // channel range.
  static Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  // Full saturation and value; hue 0..1 runs red, yellow, green, cyan, blue, magenta.
  static Color FromHue(float hue) {
    // h counts sixths of the colour wheel, and x is the channel that rises or falls within a
    // sixth. Hue 0.25 gives h = 1.5 and x = 0.5, so case 1 returns (0.5, 1, 0). Hue 1 gives h = 6,
    // which wraps to case 0 with x = 0: red again.
    const float h = hue * 6.0f;
    const float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
    switch (static_cast<int>(h) % 6) {
      case 0: return {1, x, 0, 1};
      case 1: return {x, 1, 0, 1};
      case 2: return {0, 1, x, 1};
      case 3: return {0, x, 1, 1};
      case 4: return {x, 0, 1, 1};
      default: return {1, 0, x, 1};
    }
  }
};

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float DegToRad(float degrees) { return degrees * (kPi / 180.0f); }
inline constexpr float RadToDeg(float radians) { return radians * (180.0f / kPi); }

// Rotates v by an angle about z.
inline Vec2 Rotate(Vec2 v, float degrees) {
  // Positive angles turn +x towards +y: (1, 0) by 90 degrees gives about (0, 1).
  const float r = DegToRad(degrees);
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Needs only operator< and expects lo <= hi. A NaN fails both comparisons and comes back
// unchanged.
template <class T>
constexpr T Clamp(T v, T lo, T hi) { return v < lo ? lo : (hi < v ? hi : v); }

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace engine
