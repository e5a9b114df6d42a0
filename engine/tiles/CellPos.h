#pragma once
// Cell coordinates of a grid (z keeps a tile's cell position three ints wide, as the game's
// tiles record it; layers are 2D and always use z = 0).

#include <cstdint>
#include <functional>

namespace engine {

struct CellPos {
  int x = 0, y = 0, z = 0;
  constexpr bool operator==(const CellPos&) const = default;
};

// A rectangle of cells: min inclusive, min + size exclusive.
struct CellBounds {
  CellPos min;
  CellPos size;  // z size is 1 for a non-empty layer
  bool Contains(CellPos c) const {
    return c.x >= min.x && c.y >= min.y && c.x < min.x + size.x && c.y < min.y + size.y;
  }
  bool empty() const { return size.x <= 0 || size.y <= 0; }
};

}  // namespace engine

template <>
struct std::hash<engine::CellPos> {
  size_t operator()(const engine::CellPos& c) const noexcept {
    return std::hash<uint64_t>()((uint64_t(uint32_t(c.x)) << 32) ^ uint32_t(c.y) ^ (uint64_t(uint32_t(c.z)) << 16));
  }
};
