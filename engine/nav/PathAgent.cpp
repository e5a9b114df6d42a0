#include "engine/nav/PathAgent.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>

#include "engine/nav/AStar.h"
#include "engine/nav/DestinationSetter.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/FieldCodec.h"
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
      .Field("searchMargin", &PathAgent::searchMargin, {0, kMaxSearchMargin});
}

void PathAgent::FindLayers() {
  layers_.clear();
  grid_ = nullptr;
  for (TileCollider* c : world().FindComponentsOfType<TileCollider>())
    if (auto* layer = c->GetComponent<TileLayer>()) {
      layers_.emplace_back(layer);
      if (!grid_) grid_ = layer->grid();
    }
}

bool PathAgent::Blocked(CellPos c) const {
  for (const Ref<TileLayer>& l : layers_)
    if (l && l->BlocksAt(c)) return true;
  return false;
}

void PathAgent::OnStart() { FindLayers(); }

void PathAgent::Replan() {
  sincePlan_ = 0;
  path_.clear();
  next_ = 0;
  auto* setter = GetComponent<DestinationSetter>();
  GameObject* target = setter ? setter->targetObject() : nullptr;
  if (!target || !grid_) return;
  const std::optional<CellPos> start = grid_->TryWorldToCell(transform().position());
  const std::optional<CellPos> goal = grid_->TryWorldToCell(target->transform().position());
  if (!start || !goal) return;
  targetCell_ = *goal;
  hasTargetCell_ = true;
  // In 64 bits: layer bounds far from the agent must not overflow the area's size.
  int64_t x0 = std::min(start->x, goal->x), y0 = std::min(start->y, goal->y);
  int64_t x1 = std::max(start->x, goal->x), y1 = std::max(start->y, goal->y);
  for (const Ref<TileLayer>& l : layers_) {
    if (!l) continue;
    const CellBounds b = l->cellBounds();
    if (b.empty()) continue;
    x0 = std::min<int64_t>(x0, b.min.x);
    y0 = std::min<int64_t>(y0, b.min.y);
    x1 = std::max<int64_t>(x1, int64_t{b.min.x} + b.size.x - 1);
    y1 = std::max<int64_t>(y1, int64_t{b.min.y} + b.size.y - 1);
  }
  const int64_t margin = std::clamp(searchMargin, 0, kMaxSearchMargin);
  x0 -= margin;
  y0 -= margin;
  x1 += margin;
  y1 += margin;
  const auto fitsInt = [](int64_t v) { return v >= INT_MIN && v <= INT_MAX; };
  if (!fitsInt(x0) || !fitsInt(y0) || !fitsInt(x1 - x0 + 1) || !fitsInt(y1 - y0 + 1)) return;
  AStarQuery q;
  q.start = *start;
  q.goal = *goal;
  q.blocked = [this](CellPos c) { return Blocked(c); };
  q.area = {{static_cast<int>(x0), static_cast<int>(y0), 0},
            {static_cast<int>(x1 - x0 + 1), static_cast<int>(y1 - y0 + 1), 1}};
  path_ = FindPath(q);
  next_ = path_.size() > 1 ? 1 : 0;
}

void PathAgent::OnPhysicsStep() {
  if (!grid_) FindLayers();
  // A layer gone since the last step changes the map: plan again.
  if (std::erase_if(layers_, [](const Ref<TileLayer>& l) { return !l; }) > 0) hasTargetCell_ = false;
  const float dt = Time::FixedDeltaTime();
  sincePlan_ += dt;
  auto* setter = GetComponent<DestinationSetter>();
  GameObject* target = setter ? setter->targetObject() : nullptr;
  if (!target || !grid_) {
    path_.clear();
    return;
  }
  const std::optional<CellPos> targetCell = grid_->TryWorldToCell(target->transform().position());
  if (!hasTargetCell_ || sincePlan_ >= repathSeconds || targetCell != targetCell_) Replan();
  if (!canMove || path_.empty()) return;

  const Vec2 here = transform().position().xy();
  // Cell centres along the route, the target itself at the end.
  Vec2 waypoint = next_ + 1 >= path_.size() ? target->transform().position().xy()
                                            : grid_->GetCellCenterWorld(path_[next_]).xy();
  if (next_ + 1 < path_.size() && Vec2::Distance(here, waypoint) < std::max(endReachedDistance, speed * dt)) {
    ++next_;
    waypoint = next_ + 1 >= path_.size() ? target->transform().position().xy()
                                         : grid_->GetCellCenterWorld(path_[next_]).xy();
  }
  const Vec2 to = waypoint - here;
  const float dist = to.Length();
  reached_ = next_ + 1 >= path_.size() && dist <= endReachedDistance;
  if (reached_) return;
  const Vec2 step = to.Normalized() * std::min(dist, speed * dt);
  if (auto* controller = GetComponent<CharacterController>()) controller->Move(step);
  else transform().SetPosition(here + step);
}

}  // namespace engine
