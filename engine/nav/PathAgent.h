#pragma once
// The path-following agent: plans an A* route over the free cells of the level's solid
// tile layers (every TileLayer that carries a TileCollider) towards the target of the
// DestinationSetter on its object, re-planned every `repathSeconds` and whenever the
// target enters another cell, and steers along it at `speed` each physics step through
// the object's CharacterController (or its transform when it has none). While
// `canMove` is off it holds still. No route: it holds still until a plan finds one.

#include <vector>

#include "engine/core/Math.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/tiles/CellPos.h"

namespace engine {

class Grid;
class TileLayer;

class PathAgent : public Component {
 public:
  static constexpr const char* TypeName = "Engine.Nav.PathAgent";
  static void Reflect(TypeBuilder& t);

  bool hasPath() const { return !path_.empty(); }
  const std::vector<CellPos>& path() const { return path_; }
  bool reachedDestination() const { return reached_; }
  // Plans now (also done on its own at the set rate).
  void Replan();

  float speed = 3;             // units per second
  float repathSeconds = 0.5f;  // seconds between plans
  float endReachedDistance = 0.1f;  // units
  bool canMove = true;
  int searchMargin = 2;        // cells around the layers' bounds the search may use

 protected:
  void OnStart() override;
  void OnPhysicsStep() override;

 private:
  void FindLayers();
  bool Blocked(CellPos c) const;
  // The layers' cells boxed together, worked out again only when a layer changed.
  void UpdateLayerBounds();
  std::vector<TileLayer*> layers_;
  std::vector<uint64_t> boundsRevisions_;  // each layer's revision when layerBounds_ was made
  std::vector<CellBounds> layerBounds_;
  Grid* grid_ = nullptr;
  std::vector<CellPos> path_;
  size_t next_ = 0;
  CellPos targetCell_{};
  bool hasTargetCell_ = false;
  float sincePlan_ = 0;
  bool reached_ = false;
};

}  // namespace engine
