#include "platform/nav/nav_free_space.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>
#include <utility>

#include <glm/common.hpp>

namespace sushi {

namespace {

constexpr int kMaxSlides = 4;
constexpr float kTinyMoveSquared = 1e-12f;
// Sliding on along a new edge is refused when it would push back into the edge met before by more
// than this share of the move: in the plane, two edges met one after the other form a corner.
constexpr float kCornerTolerance = 1e-6f;
// Edges of the boxes the grid has not offered yet lie beyond its reach; their squared distances,
// rounded, still come to this share of its square.
constexpr float kUnseenShare = 0.9999f;

// How much nearer than its edge's bound a clear part of the edge can come out. The part's point and
// the bound's are worked out apart, and each rounds on the scale of the largest coordinate in play;
// true to the geometry, no part is nearer. The margin is generous: it only ever has an edge taken
// a little early.
constexpr float kPartRoundingShare = 1e-5f;  // of the distance
constexpr float kPartRoundingScale = 64.0f * std::numeric_limits<float>::epsilon();

using nav::Dot;

// The least squared distance a clear part of an edge whose bound is `boundSquared` can come out at.
float NearestPart(float boundSquared, float scale) {
  const float reach =
      std::sqrt(boundSquared) * (1.0f - kPartRoundingShare) - kPartRoundingScale * scale;
  return reach > 0.0f ? reach * reach : 0.0f;
}

float DistanceSquaredToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 d = b - a;
  const float lengthSquared = Dot(d, d);
  float t = lengthSquared > 0.0f ? Dot(p - a, d) / lengthSquared : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const glm::vec2 closest = a + d * t;
  return Dot(p - closest, p - closest);
}

}  // namespace

NavFreeSpace::NavFreeSpace(glm::vec2 boundsMin, glm::vec2 boundsMax, std::vector<NavBox> boxes)
    : empty_(!(boundsMin.x <= boundsMax.x && boundsMin.y <= boundsMax.y)),
      min_(boundsMin),
      max_(boundsMax),
      boxes_(std::move(boxes)) {
  grownBoxes_.reserve(boxes_.size());
  for (const NavBox& box : boxes_) grownBoxes_.push_back(box.Grown(kSkin));
  scale_ = std::max({std::fabs(min_.x), std::fabs(min_.y), std::fabs(max_.x), std::fabs(max_.y)});
  for (const NavBox& box : grownBoxes_) {
    scale_ = std::max({scale_, std::fabs(box.BoundsMin().x), std::fabs(box.BoundsMin().y),
                       std::fabs(box.BoundsMax().x), std::fabs(box.BoundsMax().y)});
  }
  index_ = NavBoxIndex(grownBoxes_);
  edges_.reserve(4 * grownBoxes_.size() + 4);
  for (std::size_t i = 0; i < grownBoxes_.size(); ++i) {
    const std::array<glm::vec2, 4> corners = grownBoxes_[i].Corners();
    for (std::size_t j = 0; j < 4; ++j) {
      edges_.push_back({corners[j], corners[(j + 1) % 4], static_cast<int>(i)});
    }
  }
  const glm::vec2 lo = min_ + glm::vec2(kSkin, kSkin);
  const glm::vec2 hi = max_ - glm::vec2(kSkin, kSkin);
  edges_.push_back({{lo.x, lo.y}, {hi.x, lo.y}, -1});
  edges_.push_back({{hi.x, lo.y}, {hi.x, hi.y}, -1});
  edges_.push_back({{hi.x, hi.y}, {lo.x, hi.y}, -1});
  edges_.push_back({{lo.x, hi.y}, {lo.x, lo.y}, -1});
}

bool NavFreeSpace::IsWalkable(glm::vec2 p) const {
  if (empty_) return false;
  if (p.x < min_.x || p.x > max_.x || p.y < min_.y || p.y > max_.y) return false;
  return !index_.AnyNear(p, [&](int i) { return boxes_[static_cast<std::size_t>(i)].Contains(p); });
}

bool NavFreeSpace::IsClear(glm::vec2 p) const {
  if (empty_) return false;
  if (p.x < min_.x + kSkin || p.x > max_.x - kSkin || p.y < min_.y + kSkin ||
      p.y > max_.y - kSkin) {
    return false;
  }
  return !index_.AnyNear(
      p, [&](int i) { return grownBoxes_[static_cast<std::size_t>(i)].Contains(p); });
}

bool NavFreeSpace::IsSegmentClear(glm::vec2 a, glm::vec2 b) const {
  // The bounds are convex, so a segment between two points inside them stays inside.
  if (!IsWalkable(a) || !IsWalkable(b)) return false;
  return IsSegmentClearBetweenClearPoints(a, b);
}

bool NavFreeSpace::IsSegmentClearBetweenClearPoints(glm::vec2 a, glm::vec2 b) const {
  return FirstBlockingBox(a, b) < 0;
}

int NavFreeSpace::FirstBlockingBox(glm::vec2 a, glm::vec2 b) const {
  int blocking = -1;
  index_.AnyAlong(a, b, [&](int i) {
    if (!IsBlockedBy(i, a, b)) return false;
    blocking = i;
    return true;
  });
  return blocking;
}

// The same test FirstBlockingBox makes of each box the index offers; the index offers every box
// that can pass it, so a box that passes here means the walk is blocked.
bool NavFreeSpace::IsBlockedBy(int box, glm::vec2 a, glm::vec2 b) const {
  const NavBox& tested = boxes_[static_cast<std::size_t>(box)];
  return tested.MayTouch(glm::min(a, b), glm::max(a, b)) && tested.ClipSegment(a, b - a).hits;
}

NavFreeSpace::Hit NavFreeSpace::FirstHit(glm::vec2 a, glm::vec2 d) const {
  Hit hit;
  for (int i = 0; i < 2; ++i) {
    if (d[i] == 0.0f) continue;
    const bool forward = d[i] > 0.0f;
    const float t = std::max(((forward ? max_[i] : min_[i]) - a[i]) / d[i], 0.0f);
    if (t < hit.t) {
      hit.hits = true;
      hit.t = t;
      hit.normal = glm::vec2(0.0f, 0.0f);
      hit.normal[i] = forward ? -1.0f : 1.0f;
    }
  }
  int hitBox = -1;
  const glm::vec2 b = a + d;
  if (std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y)) {
    index_.AnyAlong(a, b, [&](int i) {
      MeetBox(i, a, d, hit, hitBox);
      return false;
    });
  } else {
    // The grid cannot place a walk without an end; every box is asked.
    for (std::size_t i = 0; i < boxes_.size(); ++i) MeetBox(static_cast<int>(i), a, d, hit, hitBox);
  }
  return hit;
}

// Of two edges met at the same place the first in order wins: the bounds' before any box, a box
// before the boxes listed after it, whichever order the index offers them in.
void NavFreeSpace::MeetBox(int box, glm::vec2 a, glm::vec2 d, Hit& hit, int& hitBox) const {
  const NavBox& tested = boxes_[static_cast<std::size_t>(box)];
  if (!tested.MayTouch(glm::min(a, a + d), glm::max(a, a + d))) return;
  const NavBox::Clip clip = tested.ClipSegment(a, d);
  if (!clip.hits) return;
  const float t = std::max(clip.enter, 0.0f);
  if (t < hit.t || (t == hit.t && hitBox > box)) {
    hit.hits = true;
    hit.t = t;
    hit.normal = clip.normal;
    hitBox = box;
  }
}

glm::vec2 NavFreeSpace::Slide(glm::vec2 from, glm::vec2 offset) const {
  if (empty_) return from;
  glm::vec2 position = IsWalkable(from) ? from : NearestClearPoint(from);
  glm::vec2 move = offset;
  glm::vec2 lastNormal{0.0f, 0.0f};
  for (int slide = 0; slide < kMaxSlides && Dot(move, move) > kTinyMoveSquared; ++slide) {
    const Hit hit = FirstHit(position, move);
    if (!hit.hits) {
      const glm::vec2 end = position + move;
      if (IsWalkable(end)) position = end;
      break;
    }
    const float approach = -Dot(move, hit.normal);  // > 0: the walk goes into the edge
    const float stop = approach > 0.0f ? std::max(hit.t - kSkin / approach, 0.0f) : 0.0f;
    glm::vec2 next = position + move * stop;
    // Already closer than the skin (a start on the edge, or a grazing walk): step back out to it,
    // so the slide along the edge does not meet the same edge again at once.
    const float gap = approach * (hit.t - stop);
    if (gap < kSkin) {
      const glm::vec2 out = next + hit.normal * (kSkin - gap);
      if (IsSegmentClear(next, out)) next = out;
    }
    if (!IsWalkable(next)) break;  // rounding at a crowded spot: keep the last good position
    position = next;
    glm::vec2 rest = move * (1.0f - stop);
    rest -= hit.normal * Dot(rest, hit.normal);
    if (Dot(rest, lastNormal) < -kCornerTolerance * std::sqrt(Dot(rest, rest))) break;
    lastNormal = hit.normal;
    move = rest;
  }
  return position;
}

void NavFreeSpace::AddClearPieces(const glm::vec2& p, int edgeIndex,
                                  std::vector<Candidate>& out) const {
  const Edge& edge = edges_[static_cast<std::size_t>(edgeIndex)];
  const glm::vec2 d = edge.b - edge.a;
  float lo = 0.0f;
  float hi = 1.0f;
  if (edge.box >= 0) {
    // The part of a box's edge inside the bounds shrunk by the skin (both closed).
    for (int i = 0; i < 2; ++i) {
      const float low = min_[i] + kSkin;
      const float high = max_[i] - kSkin;
      if (d[i] == 0.0f) {
        if (edge.a[i] < low || edge.a[i] > high) return;
        continue;
      }
      const float t0 = (low - edge.a[i]) / d[i];
      const float t1 = (high - edge.a[i]) / d[i];
      lo = std::max(lo, std::min(t0, t1));
      hi = std::min(hi, std::max(t0, t1));
    }
    if (lo > hi) return;
  }
  std::vector<std::pair<float, float>> covered;
  const glm::vec2 segmentLo = glm::min(edge.a, edge.b);
  const glm::vec2 segmentHi = glm::max(edge.a, edge.b);
  index_.AnyAlong(edge.a, edge.b, [&](int i) {
    const NavBox& box = grownBoxes_[static_cast<std::size_t>(i)];
    // A box never covers its own edge (rounding could say so when the edge lies on its face).
    if (i == edge.box || !box.MayTouch(segmentLo, segmentHi)) return false;
    const NavBox::Clip clip = box.ClipSegment(edge.a, d);
    // Not clamped to [lo, hi]: a box that runs on past an end covers that end too.
    if (clip.hits) covered.emplace_back(clip.enter, clip.exit);
    return false;
  });
  // Sorted, so the order the index offers the boxes in does not matter.
  std::sort(covered.begin(), covered.end());
  const float lengthSquared = Dot(d, d);
  const float along = lengthSquared > 0.0f ? Dot(p - edge.a, d) / lengthSquared : 0.0f;
  int piece = 0;
  auto addPiece = [&](float start, float end) {
    const glm::vec2 point = edge.a + d * std::clamp(along, start, end);
    out.push_back({Dot(p - point, p - point), edgeIndex, piece++, point});
  };
  float free = lo;
  for (const auto& [start, end] : covered) {
    if (free > hi) break;
    if (start > free) addPiece(free, std::min(start, hi));
    free = std::max(free, end);
  }
  if (free <= hi) addPiece(free, hi);
}

NavFreeSpace::EdgeBound NavFreeSpace::BoundOf(glm::vec2 p, int edgeIndex) const {
  const Edge& edge = edges_[static_cast<std::size_t>(edgeIndex)];
  return {DistanceSquaredToSegment(p, edge.a, edge.b), edgeIndex};
}

bool NavFreeSpace::TakeEdge(NearestSearch& search, EdgeBound edge) const {
  if (search.best && edge.first >= search.best->distanceSquared) return false;
  search.pieces.clear();
  AddClearPieces(search.p, edge.second, search.pieces);
  for (const Candidate& piece : search.pieces) {
    if (!search.best || piece.distanceSquared < search.best->distanceSquared) search.best = piece;
  }
  return true;
}

template <class IsDone>
void NavFreeSpace::OfferNearestFirst(glm::vec2 p, EdgeQueue& queue, IsDone&& isDone) const {
  for (std::size_t i = 4 * boxes_.size(); i < edges_.size(); ++i) {
    queue.Offer(BoundOf(p, static_cast<int>(i)));
  }
  index_.NearestFirst(
      p,
      [&](int box) {
        for (int j = 0; j < 4; ++j) queue.Offer(BoundOf(p, 4 * box + j));
      },
      isDone);
}

// Edges in order of how near they could be; once the next edge is farther than the best clear
// point found so far, no later one can beat it. The grid offers the boxes near p first, so only
// the edges of boxes that could come nearer than the best so far are ever ordered.
glm::vec2 NavFreeSpace::NearestClearPoint(glm::vec2 p) const {
  if (empty_ || IsClear(p)) return p;
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return NearestClearPointOverEveryEdge(p);
  NearestSearch search{p, std::nullopt, {}};
  EdgeQueue offered;
  OfferNearestFirst(p, offered, [&](float reach) {
    // Every edge not offered yet is at least this far: the next one taken is known to be the
    // nearest left while it is nearer than that.
    const bool isEverything = reach == std::numeric_limits<float>::infinity();
    const float unseen = reach * reach * kUnseenShare;
    while (!offered.empty() && (isEverything || offered.Nearest().first < unseen)) {
      if (!TakeEdge(search, offered.Take())) return true;
    }
    return isEverything || (search.best && search.best->distanceSquared <= unseen);
  });
  return search.best ? search.best->point : p;
}

// The grid cannot place a point that is not finite: every edge, in order.
glm::vec2 NavFreeSpace::NearestClearPointOverEveryEdge(glm::vec2 p) const {
  std::vector<EdgeBound> order;
  order.reserve(edges_.size());
  for (std::size_t i = 0; i < edges_.size(); ++i) order.push_back(BoundOf(p, static_cast<int>(i)));
  std::sort(order.begin(), order.end());
  NearestSearch search{p, std::nullopt, {}};
  for (const EdgeBound& edge : order) {
    if (!TakeEdge(search, edge)) break;
  }
  return search.best ? search.best->point : p;
}

// The clear parts in the order of a sort of them all by distance (ties to the earlier edge and, on
// one edge, to the earlier part), making only those the answer needs: edges are taken nearest
// first, as NearestClearPoint takes them, and their parts wait in a heap; a waiting part is asked
// about once no edge left could hold one nearer, even by rounding.
std::optional<glm::vec2> NavFreeSpace::NearestClearPointWhere(
    glm::vec2 p, const std::function<bool(glm::vec2)>& accept) const {
  if (empty_) return std::nullopt;
  if (IsClear(p) && accept(p)) return p;
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
    return NearestClearPointWhereOverEveryEdge(p, accept);
  }
  EdgeQueue offered;
  std::vector<Candidate> waiting;  // taken and not asked about yet, the first in order on top
  const auto isLater = [](const Candidate& a, const Candidate& b) {
    return std::tie(a.distanceSquared, a.edge, a.piece) >
           std::tie(b.distanceSquared, b.edge, b.piece);
  };
  std::vector<Candidate> pieces;
  std::optional<glm::vec2> found;
  const float scale = std::max({scale_, std::fabs(p.x), std::fabs(p.y)});
  OfferNearestFirst(p, offered, [&](float reach) {
    // Every edge not offered yet is at least this far.
    const bool isEverything = reach == std::numeric_limits<float>::infinity();
    const float unseen = reach * reach * kUnseenShare;
    for (;;) {
      if (!waiting.empty()) {
        const Candidate& next = waiting.front();
        const bool isBeforeEdges =
            offered.empty() || next.distanceSquared < NearestPart(offered.Nearest().first, scale);
        if (isBeforeEdges && (isEverything || next.distanceSquared < NearestPart(unseen, scale))) {
          std::pop_heap(waiting.begin(), waiting.end(), isLater);
          const glm::vec2 point = waiting.back().point;
          waiting.pop_back();
          if (!accept(point)) continue;
          found = point;
          return true;
        }
      }
      if (offered.empty() || !(isEverything || offered.Nearest().first < unseen)) {
        return isEverything;
      }
      const int edge = offered.Take().second;
      pieces.clear();
      AddClearPieces(p, edge, pieces);
      for (const Candidate& piece : pieces) {
        waiting.push_back(piece);
        std::push_heap(waiting.begin(), waiting.end(), isLater);
      }
    }
  });
  return found;
}

// The grid cannot place a point that is not finite: every clear part of every edge, sorted.
std::optional<glm::vec2> NavFreeSpace::NearestClearPointWhereOverEveryEdge(
    glm::vec2 p, const std::function<bool(glm::vec2)>& accept) const {
  std::vector<Candidate> candidates;
  for (std::size_t i = 0; i < edges_.size(); ++i) {
    AddClearPieces(p, static_cast<int>(i), candidates);
  }
  // Stable: of equally near candidates the one from the earlier edge comes first.
  std::stable_sort(
      candidates.begin(), candidates.end(),
      [](const Candidate& a, const Candidate& b) { return a.distanceSquared < b.distanceSquared; });
  for (const Candidate& candidate : candidates) {
    if (accept(candidate.point)) return candidate.point;
  }
  return std::nullopt;
}

}  // namespace sushi
