/*
 * Builds box shapes from a layer's blocking cells, merged into larger rectangles. ShapeOutdated
 * refreshes the cached rectangles when the layer's revision moves, and BuildShapes only reads that
 * cache.
 */
#include "engine/tiles/TileCollider.h"

#include <map>

#include "engine/tiles/Grid.h"
#include "engine/tiles/TileLayer.h"

namespace engine {

void TileCollider::Reflect(TypeBuilder& t) { Collider::Reflect(t); }

std::vector<TileCollider::Rect> TileCollider::MergeCells(const TileLayer& layer) {
  std::vector<Rect> done;
  const CellBounds b = layer.cellBounds();
  if (b.empty()) return done;
  std::map<std::pair<int, int>, Rect> open;  // (x, width) -> rect still growing upwards
  // Runs one row past the top: nothing is inside there, so rectangles still open are moved to
  // done.
  for (int y = b.min.y; y <= b.min.y + b.size.y; ++y) {
    std::map<std::pair<int, int>, Rect> next;
    const bool inside = y < b.min.y + b.size.y;
    for (int x = b.min.x; inside && x < b.min.x + b.size.x;) {
      if (!layer.BlocksAt({x, y, 0})) {
        ++x;
        continue;
      }
      const int x0 = x;
      while (x < b.min.x + b.size.x && layer.BlocksAt({x, y, 0})) ++x;
      // Only a run with the same start and width extends a rectangle. Cells 2 to 4 in two rows
      // give one 3 x 2 box; if the upper run reaches cell 5, it starts a new one.
      const std::pair<int, int> key{x0, x - x0};
      auto it = open.find(key);
      if (it != open.end()) {
        Rect r = it->second;
        ++r.height;
        next[key] = r;
        open.erase(it);
      } else {
        next[key] = {x0, y, x - x0, 1};
      }
    }
    for (auto& [k, r] : open) done.push_back(r);
    open = std::move(next);
  }
  return done;
}

bool TileCollider::ShapeOutdated() {
  auto* layer = GetComponent<TileLayer>();
  if (!layer) return false;
  if (layer->revision() == seenRevision_) return false;
  seenRevision_ = layer->revision();
  std::vector<Rect> now = MergeCells(*layer);
  // A new revision may leave the blocking cells as they were, and then the shapes need no rebuild.
  if (now == rects_) return false;
  rects_ = std::move(now);
  return true;
}

void TileCollider::BuildShapes(std::vector<ColliderShape>& out) const {
  const TileLayer* layer = GetComponent<TileLayer>();
  const Grid* grid = layer ? layer->grid() : nullptr;
  const Vec2 cs = grid ? grid->cellSize : Vec2{1, 1};
  for (const Rect& r : rects_) {
    // Boxes are given by centre and half size: a 3 x 2 rect at (2, 0) with unit cells has half
    // (1.5, 1) and centre (3.5, 1), before the offset.
    const Vec2 half{r.width * cs.x * 0.5f, r.height * cs.y * 0.5f};
    out.push_back({ColliderShape::Kind::Box, Vec2{r.x * cs.x, r.y * cs.y} + half + offset(), half, 0});
  }
}

}  // namespace engine
