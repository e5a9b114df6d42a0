/*
 * Each physics step compares the target's cell and the time since the last plan, replans if
 * needed, then moves towards one waypoint. Replan turns both world positions into cells, boxes the
 * search area around them and the solid layers, and stores the route that the step code then
 * follows through next_. All cells are in the coordinates of one grid, taken from the first solid
 * layer found.
 */
#include "engine/nav/PathAgent.h"

#include <algorithm>
#include <climits>

#include "engine/nav/AStar.h"
#include "engine/nav/DestinationSetter.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/World.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/TileCollider.h"
#include "engine/tiles/TileLayer.h"
#include "engine/time/Time.h"

namespace engine {

void PathAgent::Reflect(TypeBuilder& t) {
  t.Field("speed", &PathAgent::speed)
      .Field("repathSeconds", &PathAgent::repathSeconds)
      .Field("endReachedDistance", &PathAgent::endReachedDistance)
      .Field("canMove", &PathAgent::canMove)
      .Field("searchMargin", &PathAgent::searchMargin);
}

void PathAgent::FindLayers() {
  layers_.clear();
  boundsRevisions_.clear();
  grid_ = nullptr;
  for (TileCollider* c : world().FindComponentsOfType<TileCollider>())
    if (auto* layer = c->GetComponent<TileLayer>()) {
      layers_.push_back(layer);
      if (!grid_) grid_ = layer->grid();
    }
}

bool PathAgent::Blocked(CellPos c) const {
  for (TileLayer* l : layers_)
    if (l->BlocksAt(c)) return true;
  return false;
}

void PathAgent::OnStart() { FindLayers(); }

// Compares revisions layer by layer, so an unchanged level costs no new cellBounds calls at each
// replan.
void PathAgent::UpdateLayerBounds() {
  bool same = boundsRevisions_.size() == layers_.size();
  for (size_t i = 0; same && i < layers_.size(); ++i) same = boundsRevisions_[i] == layers_[i]->revision();
  if (same) return;
  boundsRevisions_.clear();
  layerBounds_.clear();
  for (TileLayer* l : layers_) {
    boundsRevisions_.push_back(l->revision());
    layerBounds_.push_back(l->cellBounds());
  }
}

void PathAgent::Replan() {
  sincePlan_ = 0;
  path_.clear();
  next_ = 0;
  auto* setter = GetComponent<DestinationSetter>();
  GameObject* target = setter ? setter->targetObject() : nullptr;
  // The old route is already cleared here, so losing the target leaves no stale path to follow.
  if (!target || !grid_) return;
  const CellPos start = grid_->WorldToCell(transform().position());
  const CellPos goal = grid_->WorldToCell(target->transform().position());
  // Recorded before the search, so a failed plan is not repeated every step but waits for the
  // timer or a new target cell.
  targetCell_ = goal;
  hasTargetCell_ = true;
  int x0 = std::min(start.x, goal.x), y0 = std::min(start.y, goal.y);
  int x1 = std::max(start.x, goal.x), y1 = std::max(start.y, goal.y);
  UpdateLayerBounds();
  for (const CellBounds& b : layerBounds_) {
    if (b.empty()) continue;
    x0 = std::min(x0, b.min.x);
    y0 = std::min(y0, b.min.y);
    // Last cell inside the box, not one past it: min -2 with size 5 ends at 2.
    x1 = std::max(x1, b.min.x + b.size.x - 1);
    y1 = std::max(y1, b.min.y + b.size.y - 1);
  }
  AStarQuery q;
  q.start = start;
  q.goal = goal;
  q.blocked = [this](CellPos c) { return Blocked(c); };
  // The area takes a corner and a size: x0 0, x1 4 and margin 2 start at -2 with width 9, covering
  // -2 to 6.
  q.area = {{x0 - searchMargin, y0 - searchMargin, 0},
            {x1 - x0 + 1 + 2 * searchMargin, y1 - y0 + 1 + 2 * searchMargin, 1}};
  path_ = FindPath(q);
  // Cell 0 is the one the agent stands in; heading for its centre would pull it backwards after
  // every replan.
  next_ = path_.size() > 1 ? 1 : 0;
}

void PathAgent::OnPhysicsStep() {
  // Looks again each step until a solid layer supplies a grid.
  if (!grid_) FindLayers();
  const float dt = Time::FixedDeltaTime();
  sincePlan_ += dt;
  auto* setter = GetComponent<DestinationSetter>();
  GameObject* target = setter ? setter->targetObject() : nullptr;
  if (!target || !grid_) return;
  const CellPos targetCell = grid_->WorldToCell(target->transform().position());
  if (!hasTargetCell_ || sincePlan_ >= repathSeconds || !(targetCell == targetCell_)) Replan();
  if (!canMove || path_.empty()) return;

  const Vec2 here = transform().position().xy();
  // Cell centres along the route, the target itself at the end.
  Vec2 waypoint = next_ + 1 >= path_.size() ? target->transform().position().xy()
                                            : grid_->GetCellCenterWorld(path_[next_]).xy();
  // A fast agent needs the wider radius, or it could step back and forth over a centre: speed 10
  // with a 0.02 s step gives 0.2, above the default 0.1.
  if (next_ + 1 < path_.size() && Vec2::Distance(here, waypoint) < std::max(endReachedDistance, speed * dt)) {
    ++next_;
    waypoint = next_ + 1 >= path_.size() ? target->transform().position().xy()
                                         : grid_->GetCellCenterWorld(path_[next_]).xy();
  }
  const Vec2 to = waypoint - here;
  const float dist = to.Length();
  reached_ = next_ + 1 >= path_.size() && dist <= endReachedDistance;
  if (reached_) return;
  // Capped at the remaining distance so the step cannot overshoot the waypoint.
  const Vec2 step = to.Normalized() * std::min(dist, speed * dt);
  if (auto* controller = GetComponent<CharacterController>()) controller->Move(step);
  else transform().SetPosition(here + step);
}

}  // namespace engine
