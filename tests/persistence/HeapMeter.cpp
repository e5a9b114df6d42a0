/*
 * Counts heap use by replacing the global new and delete: allocations add their usable size to a
 * shared live total, and releases subtract it. Allocation also raises the peak, and throws when
 * the live total would pass the limit. A HeapMeter restarts the peak and sets the limit from the
 * bytes live at its start, then lifts the limit when destroyed. The counters are global, so two
 * meters must not overlap.
 */
#include "HeapMeter.h"

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};
std::atomic<std::size_t> limit{SIZE_MAX};

void* Allocate(std::size_t size) {
  // A request for zero bytes still needs a non-null pointer of its own, hence at least 1.
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  // Release can read this same size back from the pointer, so the total balances even when malloc
  // rounds a request up.
  const std::size_t got = malloc_usable_size(p);
  const std::size_t now = live.fetch_add(got) + got;
  if (now > limit.load()) {
    live.fetch_sub(got);
    std::free(p);
    throw std::bad_alloc();
  }
  std::size_t seen = peak.load();
  // A failed exchange reloads seen, so the loop ends once another thread has stored a higher peak.
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  return p;
}

void Release(void* p) noexcept {
  if (!p) return;
  live.fetch_sub(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace aerowisp_test {

HeapMeter::HeapMeter(std::size_t ceiling) : start(live.load()) {
  peak.store(start);
  limit.store(start + ceiling);
}

HeapMeter::~HeapMeter() { limit.store(SIZE_MAX); }

std::size_t HeapMeter::PeakBytes() const { return peak.load() - start; }

}  // namespace aerowisp_test
