#pragma once
// Finds an object by name anywhere below a root (the root included), depth first.

#include <string_view>

#include "engine/scene/GameObject.h"

namespace aw_test {

// With `activeOnly`, inactive branches are skipped.
inline engine::GameObject* FindInHierarchy(engine::GameObject& root, std::string_view name, bool activeOnly = false) {
  if (activeOnly && !root.activeInHierarchy()) return nullptr;
  if (root.name() == name) return &root;
  for (engine::GameObject* child : root.children())
    if (engine::GameObject* found = FindInHierarchy(*child, name, activeOnly)) return found;
  return nullptr;
}

}  // namespace aw_test
