#include "engine/nav/AStar.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <unordered_map>

namespace engine {

namespace {
// Cost of the shortest walk on an empty grid, so it never overestimates: dx 3, dy 1 gives 3 +
// 0.414 = 3.414.
float Octile(CellPos a, CellPos b) {
  const float dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
  return std::max(dx, dy) + (std::sqrt(2.0f) - 1) * std::min(dx, dy);
}
}  // namespace

std::vector<CellPos> FindPath(const AStarQuery& q) {
  auto free = [&](CellPos c) { return q.area.Contains(c) && !q.blocked(c); };
  if (!free(q.start) || !free(q.goal)) return {};
  struct Node {
    float g;
    CellPos parent;
    bool closed;
  };
  std::unordered_map<CellPos, Node> nodes;
  using Entry = std::pair<float, CellPos>;
  // Equal costs leave by row, then column: heaps give back equal entries in an order
  // of their own, which differs between C++ libraries (the web build's among them).
  auto cmp = [](const Entry& a, const Entry& b) {
    if (a.first != b.first) return a.first > b.first;
    if (a.second.y != b.second.y) return a.second.y > b.second.y;
    return a.second.x > b.second.x;
  };
  std::priority_queue<Entry, std::vector<Entry>, decltype(cmp)> open(cmp);
  nodes[q.start] = {0, q.start, false};
  open.push({Octile(q.start, q.goal), q.start});
  size_t expanded = 0;
  static constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
  static constexpr int kDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
  while (!open.empty()) {
    const CellPos c = open.top().second;
    open.pop();
    Node& n = nodes[c];
    if (n.closed) continue;
    n.closed = true;
    if (c == q.goal) {
      std::vector<CellPos> path{c};
      for (CellPos p = c; !(p == q.start);) {
        p = nodes[p].parent;
        path.push_back(p);
      }
      std::reverse(path.begin(), path.end());
      return path;
    }
    if (++expanded > q.maxExpanded) break;
    const float g = n.g;
    for (int i = 0; i < 8; ++i) {
      const CellPos m{c.x + kDx[i], c.y + kDy[i], 0};
      if (!free(m)) continue;
      if (i >= 4 && (!free({c.x + kDx[i], c.y, 0}) || !free({c.x, c.y + kDy[i], 0}))) continue;
      const float ng = g + (i < 4 ? 1.0f : std::sqrt(2.0f));
      auto [it, inserted] = nodes.try_emplace(m, Node{ng, c, false});
      if (!inserted) {
        if (it->second.closed || it->second.g <= ng) continue;
        it->second = {ng, c, false};
      }
      open.push({ng + Octile(m, q.goal), m});
    }
  }
  return {};
}

}  // namespace engine
