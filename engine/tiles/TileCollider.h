#pragma once
// The collision shape of a tile layer on the same object: the blocking cells merged
// into rectangles (row runs, then runs of equal extent stacked). It follows the layer:
// a change of the blocking cells rebuilds it before the next step, and switching the
// collider off and on rebuilds it too.

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class TileLayer;

class TileCollider : public Collider {
 public:
  static constexpr const char* TypeName = "Engine.Tiles.TileCollider";
  static void Reflect(TypeBuilder& t);

  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;  // cells
    bool operator==(const Rect&) const = default;
  };
  // The merged rectangles of the layer's blocking cells, as of now.
  static std::vector<Rect> MergeCells(const TileLayer& layer);
  const std::vector<Rect>& rects() const { return rects_; }

  void BuildShapes(std::vector<ColliderShape>& out) const override;
  bool ShapeOutdated() override;

 private:
  std::vector<Rect> rects_;
  uint64_t seenRevision_ = UINT64_MAX;
};

}  // namespace engine
