#pragma once
// Measures the heap a piece of code takes. A program that links HeapMeter.cpp has its
// global operator new and delete replaced by counting ones.

#include <cstddef>

namespace aerowisp_test {

class HeapMeter {
 public:
  // Starts at the bytes live now. An allocation that would take the program more than
  // `ceiling` bytes above that throws std::bad_alloc, so a runaway stops early.
  explicit HeapMeter(std::size_t ceiling);
  ~HeapMeter();
  HeapMeter(const HeapMeter&) = delete;
  HeapMeter& operator=(const HeapMeter&) = delete;

  // The most bytes live at once since the start, above the level at the start.
  std::size_t PeakBytes() const;

 private:
  std::size_t start;
};

}  // namespace aerowisp_test
