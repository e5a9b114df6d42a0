#pragma once
// Lookups of components by type. Each concrete component type gets a small number, its
// kind, when a first one is made; each type looked up keeps a table saying, kind by kind,
// whether that concrete type is one of it. A pair is worked out once per process, so a
// lookup reads one table entry instead of walking the class hierarchy (and comparing type
// names) on every call.

#include <atomic>
#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

namespace detail {

inline constexpr uint32_t kMaxComponentKinds = 1024;

// 1, 2, ...; kinds past the table's size are tested the slow way.
uint32_t NewComponentKind();

template <class C>
uint32_t ComponentKindOf() {
  static const uint32_t kind = NewComponentKind();
  return kind;
}

inline uint32_t KindOf(const Component& c);

// Per looked-up type: 0 not yet known, 1 is one, -1 is not. Atomic, as scenes are also
// built on the loading thread.
template <class T>
inline std::atomic<int8_t> kindMatches[kMaxComponentKinds];

}  // namespace detail

// `c` as a T, or nullptr when it is not one (c not null).
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else if constexpr (!std::is_base_of_v<Component, T>) {
    return dynamic_cast<T*>(c);  // an interface beside Component: a cross cast
  } else {
    const uint32_t kind = detail::KindOf(*c);
    if (kind == 0 || kind >= detail::kMaxComponentKinds) return dynamic_cast<T*>(c);
    std::atomic<int8_t>& match = detail::kindMatches<T>[kind];
    int8_t known = match.load(std::memory_order_relaxed);
    if (known == 0) {
      known = dynamic_cast<T*>(c) ? 1 : -1;
      match.store(known, std::memory_order_relaxed);
    }
    return known > 0 ? static_cast<T*>(c) : nullptr;
  }
}

}  // namespace engine
