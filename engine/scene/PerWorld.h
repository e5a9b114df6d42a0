#pragma once
// A static that starts over with every new world. A process runs one world and a
// test program many; a plain static would carry one world's counts into the next.
//
//   static inline engine::PerWorld<int> spawned{0};
//   *spawned += 1;              // the first touch in a new world puts 0 back first
//   spawned->...                // members of a class value
//
// With no world running the value is left as it is, so teardown can still read it.

#include <cstdint>
#include <utility>

#include "engine/scene/World.h"

namespace engine {

template <class T>
class PerWorld {
 public:
  PerWorld() = default;
  explicit PerWorld(T initial) : initial_(initial), value_(std::move(initial)) {}

  T& operator*() { return Current(); }
  T* operator->() { return &Current(); }

 private:
  T& Current() {
    if (World::HasCurrent() && World::Current().generation() != generation_) {
      generation_ = World::Current().generation();
      value_ = initial_;
    }
    return value_;
  }

  T initial_{};
  T value_{};
  uint64_t generation_ = 0;
};

}  // namespace engine
