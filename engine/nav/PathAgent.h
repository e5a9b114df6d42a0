#pragma once
// The path-following agent: plans an A* route over the free cells of the level's solid
// tile layers (every TileLayer that carries a TileCollider) towards the target of the
// DestinationSetter on its object, re-planned every `repathSeconds` and whenever the
// target enters another cell, and steers along it at `speed` each physics step through
// the object's CharacterController (or its transform when it has none). While
// `canMove` is off it holds still. No route: it holds still until a plan finds one; so
// it does while it or its target is more than a million cells from the grid.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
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
  int searchMargin = 2;        // cells around the layers' bounds the search may use, 0..kMaxSearchMargin
  static constexpr int kMaxSearchMargin = 1000;

 protected:
  void OnStart() override;
  void OnPhysicsStep() override;

 private:
  // The layers (and their grid) may be destroyed between frames: held as handles, found
  // again when the grid goes.
  void FindLayers();
  bool Blocked(CellPos c) const;
  std::vector<Ref<TileLayer>> layers_;
  Ref<Grid> grid_;
  std::vector<CellPos> path_;
  size_t next_ = 0;
  CellPos targetCell_{};
  bool hasTargetCell_ = false;
  float sincePlan_ = 0;
  bool reached_ = false;
};

}  // namespace engine
