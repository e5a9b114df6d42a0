#pragma once
// The server keeps a device's replay key only as its SHA-256, so a copy of the store
// uploads nothing in anybody's name.

#include <string>
#include <string_view>

namespace apiserver {

// 64 lowercase hex digits.
std::string ReplayKeyHash(std::string_view key);

}  // namespace apiserver
