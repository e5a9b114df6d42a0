#pragma once
// Compares secrets without stopping at the first difference, so timing tells nothing about them.

#include <string_view>

namespace apiserver {

bool SameSecret(std::string_view given, std::string_view expected);

}  // namespace apiserver
