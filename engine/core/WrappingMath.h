#pragma once
// 32-bit integer arithmetic that wraps like two's complement instead of being
// undefined on overflow, for values that come from outside (a savegame, a server).

#include <cstdint>

namespace engine::Wrapping {

constexpr int32_t Add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
constexpr int32_t Sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
constexpr int32_t Mul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

}  // namespace engine::Wrapping
