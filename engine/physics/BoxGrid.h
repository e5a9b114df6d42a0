#pragma once
// Private to engine/physics: square cells over a rectangle of the plane, held in one array,
// each listing the boxes that overlap it in the order they came. A query meets each listed
// box once, in the cell where its overlap with the query starts. The rectangle grows to
// take any box; past kMaxCells the cells double in size instead.

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class BoxGrid {
 public:
  struct Item {
    b2AABB box;
    T value;
    int x0, y0;  // its first cell
  };
  static constexpr int64_t kMaxCells = int64_t(1) << 17;

  explicit BoxGrid(float cellSize) : cellSize_(cellSize), perCell_(1 / cellSize) {}

  // Empties the cells and lays them out again over `area` (the boxes to come), with cells
  // of at least `cellSize`; a later box outside it still grows the grid.
  void Reset(const b2AABB& area, float cellSize) {
    for (uint32_t i : used_) {
      cells_[i].clear();
      listed_[i] = false;
    }
    used_.clear();
    SetCellSize(cellSize);
    while (CellCount(Span(area)) > kMaxCells) SetCellSize(2 * cellSize_);
    SetSpan(Span(area));
    // Never shrinks: a grid laid out each step keeps its cells' storage.
    if (cells_.size() < size_t(CellCount(span_))) {
      cells_.resize(CellCount(span_));
      listed_.resize(cells_.size());
    }
  }

  // A box that is not finite (a body placed at no number) is left out: it meets nothing.
  void Insert(const b2AABB& box, const T& value) {
    if (!box.IsValid()) return;
    if (!Holds(box)) Grow(box);
    const CellSpan s = Span(box);
    ForEachCell(s, [&](uint32_t i, int, int) {
      if (!listed_[i]) used_.push_back(i);
      listed_[i] = true;
      cells_[i].push_back({box, value, s.x0, s.y0});
    });
  }

  // Takes out the items for which `drop(value)` holds from the cells `box` covers.
  template <class Drop>
  void Erase(const b2AABB& box, Drop&& drop) {
    if (cells_.empty()) return;
    ForEachCell(Span(Clipped(box)), [&](uint32_t i, int, int) {
      std::erase_if(cells_[i], [&](const Item& it) { return drop(it.value); });
    });
  }

  // fn(item) for each item whose box overlaps `box` (finite), once.
  template <class Fn>
  void Query(const b2AABB& box, Fn&& fn) const {
    if (cells_.empty() || !b2TestOverlap(box, area_)) return;
    const CellSpan s = Span(Clipped(box));
    const int x1 = std::min(s.x1, span_.x1), y1 = std::min(s.y1, span_.y1), width = Width();
    for (int x = s.x0; x <= x1; ++x) {
      const uint32_t column = Index(x, s.y0);
      for (int y = s.y0; y <= y1; ++y)
        for (const Item& it : cells_[column + uint32_t((y - s.y0) * width)]) {
          // Where the two boxes' overlap starts: the later of the two first cells on each axis.
          if ((x != s.x0 && x != it.x0) || (y != s.y0 && y != it.y0)) continue;
          if (b2TestOverlap(it.box, box)) fn(it);
        }
    }
  }

 private:
  struct CellSpan {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive
  };

  // floor(v / cellSize) without the library call (not inlined where SSE4.1 is not assumed);
  // exact, as the cell size is a power of two.
  int CellOf(float v) const {
    const float cells = v * perCell_;
    const int truncated = static_cast<int>(cells);
    return truncated - (cells < static_cast<float>(truncated));
  }
  CellSpan Span(const b2AABB& box) const {
    return {CellOf(box.lowerBound.x), CellOf(box.lowerBound.y), CellOf(box.upperBound.x), CellOf(box.upperBound.y)};
  }
  static int64_t CellCount(const CellSpan& s) {
    return std::max<int64_t>(0, int64_t(s.x1) - s.x0 + 1) * std::max<int64_t>(0, int64_t(s.y1) - s.y0 + 1);
  }
  void SetCellSize(float size) {
    cellSize_ = size;
    perCell_ = 1 / size;
  }
  void SetSpan(const CellSpan& s) {
    span_ = s;
    area_ = {{s.x0 * cellSize_, s.y0 * cellSize_}, {(s.x1 + 1) * cellSize_, (s.y1 + 1) * cellSize_}};
  }
  int Width() const { return span_.x1 - span_.x0 + 1; }
  bool Holds(const b2AABB& box) const {
    const CellSpan s = Span(box);
    return s.x0 >= span_.x0 && s.y0 >= span_.y0 && s.x1 <= span_.x1 && s.y1 <= span_.y1;
  }
  b2AABB Clipped(const b2AABB& box) const {
    return {b2Max(box.lowerBound, area_.lowerBound), b2Min(box.upperBound, area_.upperBound)};
  }

  uint32_t Index(int x, int y) const { return static_cast<uint32_t>((y - span_.y0) * Width() + (x - span_.x0)); }

  template <class Fn>
  void ForEachCell(const CellSpan& s, Fn&& fn) const {
    for (int x = std::max(s.x0, span_.x0); x <= std::min(s.x1, span_.x1); ++x)
      for (int y = std::max(s.y0, span_.y0); y <= std::min(s.y1, span_.y1); ++y)
        fn(Index(x, y), x, y);
  }

  // Takes in `box` with room to spare; the cells keep their items in order.
  void Grow(const b2AABB& box) {
    const bool first = CellCount(span_) == 0;
    CellSpan want = Span(box);
    if (!first) {
      const int w = Width(), h = span_.y1 - span_.y0 + 1;
      if (want.x0 < span_.x0) want.x0 = std::min(want.x0, span_.x0 - w / 2);
      if (want.y0 < span_.y0) want.y0 = std::min(want.y0, span_.y0 - h / 2);
      if (want.x1 > span_.x1) want.x1 = std::max(want.x1, span_.x1 + w / 2);
      if (want.y1 > span_.y1) want.y1 = std::max(want.y1, span_.y1 + h / 2);
      want = {std::min(want.x0, span_.x0), std::min(want.y0, span_.y0), std::max(want.x1, span_.x1),
              std::max(want.y1, span_.y1)};
    }
    if (CellCount(want) > kMaxCells) return Coarsen(box);
    std::vector<std::vector<Item>> old = std::move(cells_);
    const CellSpan was = span_;
    const int wasWidth = was.x1 - was.x0 + 1;
    SetSpan(want);
    cells_.assign(CellCount(span_), {});
    listed_.assign(cells_.size(), false);
    for (uint32_t& i : used_) {
      const int x = was.x0 + int(i) % wasWidth, y = was.y0 + int(i) / wasWidth;
      const uint32_t j = Index(x, y);
      cells_[j] = std::move(old[i]);
      listed_[j] = true;
      i = j;
    }
  }

  // Cells twice the size, over everything held and `box`: every item goes in again, each
  // from the first cell that lists it.
  void Coarsen(const b2AABB& box) {
    std::vector<Item> items;
    for (uint32_t i : used_)
      for (const Item& it : cells_[i])
        if (Index(it.x0, it.y0) == i) items.push_back(it);
    b2AABB all = box;
    for (const Item& it : items) all.Combine(it.box);
    Reset(all, cellSize_ * 2);
    for (const Item& it : items) Insert(it.box, it.value);
  }

  float cellSize_, perCell_;
  CellSpan span_;
  b2AABB area_{};  // the cells' outer edges
  std::vector<std::vector<Item>> cells_;
  std::vector<bool> listed_;     // by cell: in used_
  std::vector<uint32_t> used_;  // cells that have held items since the last Reset
};

}  // namespace engine
