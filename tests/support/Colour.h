#pragma once
// Colour arithmetic for the art tests: "#rrggbb" text, WCAG 2.1 luminance and contrast,
// and hue and saturation as the art direction's rules use them.

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace aw_test {

struct Rgb {
  double r = 0, g = 0, b = 0;  // 0..1
};

inline Rgb ParseHexColour(const std::string& text) {
  if (text.size() != 7 || text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    throw std::invalid_argument("not a #rrggbb colour: " + text);
  auto part = [&](int at) { return std::stoi(text.substr(at, 2), nullptr, 16) / 255.0; };
  return {part(1), part(3), part(5)};
}

inline double Luminance(Rgb c) {
  auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

inline double Contrast(Rgb a, Rgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline double Saturation(Rgb c) {
  const double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return hi == 0 ? 0 : (hi - lo) / hi;
}

// Degrees, 0..360; a grey has hue 0.
inline double Hue(Rgb c) {
  const double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), d = hi - lo;
  if (d == 0) return 0;
  double h = hi == c.r ? std::fmod((c.g - c.b) / d, 6.0) : hi == c.g ? (c.b - c.r) / d + 2 : (c.r - c.g) / d + 4;
  h *= 60;
  return h < 0 ? h + 360 : h;
}

inline double HueDistance(Rgb a, Rgb b) {
  const double d = std::fabs(Hue(a) - Hue(b));
  return std::min(d, 360 - d);
}

}  // namespace aw_test
