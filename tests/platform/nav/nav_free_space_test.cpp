#include "platform/nav/nav_free_space.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/common.hpp>

#include "platform/nav/nav_math.h"

namespace sushi {
namespace {

using nav::Dot;

bool FreeSameBits(glm::vec2 a, glm::vec2 b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool FreeSameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The free space's answers worked out the slow way, from its public parts only: every edge put in
// order of distance, every box asked about every edge and every walk. The free space goes through
// its grid instead and must give these answers to the bit.
class FreeSpaceByEveryBox {
 public:
  FreeSpaceByEveryBox(glm::vec2 boundsMin, glm::vec2 boundsMax, const std::vector<NavBox>& boxes)
      : min_(boundsMin), max_(boundsMax), boxes_(boxes) {
    for (const NavBox& box : boxes_) grown_.push_back(box.Grown(NavFreeSpace::kSkin));
    for (std::size_t i = 0; i < grown_.size(); ++i) {
      const std::array<glm::vec2, 4> corners = grown_[i].Corners();
      for (std::size_t j = 0; j < 4; ++j) {
        edges_.push_back({corners[j], corners[(j + 1) % 4], static_cast<int>(i)});
      }
    }
    const glm::vec2 lo = min_ + glm::vec2(NavFreeSpace::kSkin, NavFreeSpace::kSkin);
    const glm::vec2 hi = max_ - glm::vec2(NavFreeSpace::kSkin, NavFreeSpace::kSkin);
    edges_.push_back({{lo.x, lo.y}, {hi.x, lo.y}, -1});
    edges_.push_back({{hi.x, lo.y}, {hi.x, hi.y}, -1});
    edges_.push_back({{hi.x, hi.y}, {lo.x, hi.y}, -1});
    edges_.push_back({{lo.x, hi.y}, {lo.x, lo.y}, -1});
  }

  bool IsClear(glm::vec2 p) const {
    const float skin = NavFreeSpace::kSkin;
    if (p.x < min_.x + skin || p.x > max_.x - skin || p.y < min_.y + skin || p.y > max_.y - skin) {
      return false;
    }
    return std::none_of(grown_.begin(), grown_.end(),
                        [&](const NavBox& box) { return box.Contains(p); });
  }

  glm::vec2 NearestClearPoint(glm::vec2 p) const {
    if (IsClear(p)) return p;
    std::vector<std::pair<float, int>> order;
    for (std::size_t i = 0; i < edges_.size(); ++i) {
      order.emplace_back(DistanceSquared(p, edges_[i].a, edges_[i].b), static_cast<int>(i));
    }
    std::sort(order.begin(), order.end());
    std::optional<Candidate> best;
    for (const auto& [bound, edge] : order) {
      if (best && bound >= best->distanceSquared) break;
      for (const Candidate& piece : Pieces(p, edge)) {
        if (!best || piece.distanceSquared < best->distanceSquared) best = piece;
      }
    }
    return best ? best->point : p;
  }

  std::optional<glm::vec2> NearestClearPointWhere(glm::vec2 p,
                                                  bool (*accept)(glm::vec2, glm::vec2)) const {
    if (IsClear(p) && accept(p, p)) return p;
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < edges_.size(); ++i) {
      const std::vector<Candidate> pieces = Pieces(p, static_cast<int>(i));
      candidates.insert(candidates.end(), pieces.begin(), pieces.end());
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
      return a.distanceSquared < b.distanceSquared;
    });
    for (const Candidate& candidate : candidates) {
      if (accept(p, candidate.point)) return candidate.point;
    }
    return std::nullopt;
  }

  NavFreeSpace::Hit FirstHit(glm::vec2 a, glm::vec2 d) const {
    NavFreeSpace::Hit hit;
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
    const glm::vec2 lo = glm::min(a, a + d);
    const glm::vec2 hi = glm::max(a, a + d);
    for (const NavBox& box : boxes_) {
      if (!box.MayTouch(lo, hi)) continue;
      const NavBox::Clip clip = box.ClipSegment(a, d);
      if (!clip.hits) continue;
      const float t = std::max(clip.enter, 0.0f);
      if (t < hit.t) {
        hit.hits = true;
        hit.t = t;
        hit.normal = clip.normal;
      }
    }
    return hit;
  }

 private:
  struct Edge {
    glm::vec2 a;
    glm::vec2 b;
    int box;
  };
  struct Candidate {
    float distanceSquared;
    glm::vec2 point;
  };

  static float DistanceSquared(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = b - a;
    const float lengthSquared = Dot(d, d);
    float t = lengthSquared > 0.0f ? Dot(p - a, d) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const glm::vec2 closest = a + d * t;
    return Dot(p - closest, p - closest);
  }

  // The nearest point to p of each part of the edge that lies in the bounds and in no other box.
  std::vector<Candidate> Pieces(glm::vec2 p, int edgeIndex) const {
    const Edge& edge = edges_[static_cast<std::size_t>(edgeIndex)];
    const glm::vec2 d = edge.b - edge.a;
    float lo = 0.0f;
    float hi = 1.0f;
    if (edge.box >= 0) {
      for (int i = 0; i < 2; ++i) {
        const float low = min_[i] + NavFreeSpace::kSkin;
        const float high = max_[i] - NavFreeSpace::kSkin;
        if (d[i] == 0.0f) {
          if (edge.a[i] < low || edge.a[i] > high) return {};
          continue;
        }
        const float t0 = (low - edge.a[i]) / d[i];
        const float t1 = (high - edge.a[i]) / d[i];
        lo = std::max(lo, std::min(t0, t1));
        hi = std::min(hi, std::max(t0, t1));
      }
      if (lo > hi) return {};
    }
    std::vector<std::pair<float, float>> covered;
    const glm::vec2 segmentLo = glm::min(edge.a, edge.b);
    const glm::vec2 segmentHi = glm::max(edge.a, edge.b);
    for (std::size_t i = 0; i < grown_.size(); ++i) {
      if (static_cast<int>(i) == edge.box || !grown_[i].MayTouch(segmentLo, segmentHi)) continue;
      const NavBox::Clip clip = grown_[i].ClipSegment(edge.a, d);
      if (clip.hits) covered.emplace_back(clip.enter, clip.exit);
    }
    std::sort(covered.begin(), covered.end());
    const float lengthSquared = Dot(d, d);
    const float along = lengthSquared > 0.0f ? Dot(p - edge.a, d) / lengthSquared : 0.0f;
    std::vector<Candidate> pieces;
    auto addPiece = [&](float start, float end) {
      const glm::vec2 point = edge.a + d * std::clamp(along, start, end);
      pieces.push_back({Dot(p - point, p - point), point});
    };
    float free = lo;
    for (const auto& [start, end] : covered) {
      if (free > hi) break;
      if (start > free) addPiece(free, std::min(start, hi));
      free = std::max(free, end);
    }
    if (free <= hi) addPiece(free, hi);
    return pieces;
  }

  glm::vec2 min_;
  glm::vec2 max_;
  std::vector<NavBox> boxes_;
  std::vector<NavBox> grown_;
  std::vector<Edge> edges_;
};

// How a random layout places its boxes.
enum class FreeLayoutKind {
  Turned,   // any size, any yaw, anywhere
  Squared,  // quarter turns on a 0.25 lattice: touching faces, shared lines and ties everywhere
  Crowded,  // many boxes over a small part of the floor, most of them overlapping others
};

struct FreeLayoutCase {
  const char* name;
  FreeLayoutKind kind;
  int boxes;
  float half;  // the bounds are [-half, half] on both axes
  std::uint32_t seed;
};

void PrintTo(const FreeLayoutCase& layout, std::ostream* out) {
  *out << layout.name;
}

class FreeSpaceRandomLayout : public ::testing::TestWithParam<FreeLayoutCase> {
 protected:
  FreeSpaceRandomLayout() : engine_(GetParam().seed) {
    const FreeLayoutCase& layout = GetParam();
    const float spread = layout.kind == FreeLayoutKind::Crowded ? layout.half * 0.3f : layout.half;
    for (int i = 0; i < layout.boxes; ++i) {
      if (layout.kind == FreeLayoutKind::Squared) {
        const glm::vec2 centre{Lattice(-spread, spread), Lattice(-spread, spread)};
        const glm::vec2 half{Lattice(0.25f, 2.0f), Lattice(0.25f, 1.5f)};
        boxes_.emplace_back(centre, half, NavSinCosDegrees(90.0f * std::floor(Draw(0, 4))));
      } else {
        const glm::vec2 centre{Draw(-spread, spread), Draw(-spread, spread)};
        const glm::vec2 half{Draw(0.05f, 2.5f), Draw(0.01f, 1.5f)};
        boxes_.emplace_back(centre, half, NavSinCosDegrees(Draw(0, 360)));
      }
    }
    lo_ = glm::vec2(-layout.half, -layout.half);
    hi_ = glm::vec2(layout.half, layout.half);
  }

  float Draw(float a, float b) { return std::uniform_real_distribution<float>(a, b)(engine_); }
  float Lattice(float a, float b) { return 0.25f * std::round(Draw(a, b) * 4.0f); }
  glm::vec2 Anywhere(float margin) {
    return {Draw(lo_.x - margin, hi_.x + margin), Draw(lo_.y - margin, hi_.y + margin)};
  }

  // Points of every kind that matters: anywhere on and off the floor, inside boxes, on their
  // centres (equally near two or four edges), corners and edges, and on the lattice.
  std::vector<glm::vec2> Points() {
    std::vector<glm::vec2> points;
    for (int i = 0; i < 120; ++i) points.push_back(Anywhere(2.0f));
    for (int i = 0; i < 40; ++i) points.push_back({Lattice(lo_.x, hi_.x), Lattice(lo_.y, hi_.y)});
    for (std::size_t i = 0; i < boxes_.size() && i < 60; ++i) {
      const NavBox& box = boxes_[i];
      points.push_back((box.BoundsMin() + box.BoundsMax()) * 0.5f);
      points.push_back(
          {Draw(box.BoundsMin().x, box.BoundsMax().x), Draw(box.BoundsMin().y, box.BoundsMax().y)});
      const NavBox grown = box.Grown(NavFreeSpace::kSkin);
      points.push_back(grown.Corner(static_cast<int>(i % 4)));
      points.push_back((grown.Corner(0) + grown.Corner(1)) * 0.5f);
    }
    points.push_back(lo_);
    points.push_back({hi_.x + 5.0f, 0.0f});
    return points;
  }

  std::mt19937 engine_;
  std::vector<NavBox> boxes_;
  glm::vec2 lo_{0.0f, 0.0f};
  glm::vec2 hi_{0.0f, 0.0f};
};

TEST_P(FreeSpaceRandomLayout, NearestClearPointIsTheOneEveryEdgeInOrderGives) {
  const NavFreeSpace space(lo_, hi_, boxes_);
  const FreeSpaceByEveryBox slow(lo_, hi_, boxes_);
  int moved = 0;
  for (const glm::vec2 p : Points()) {
    const glm::vec2 expected = slow.NearestClearPoint(p);
    const glm::vec2 actual = space.NearestClearPoint(p);
    EXPECT_TRUE(FreeSameBits(actual, expected))
        << "from (" << p.x << ", " << p.y << "): (" << actual.x << ", " << actual.y
        << ") instead of (" << expected.x << ", " << expected.y << ")";
    if (!FreeSameBits(expected, p)) ++moved;
  }
  EXPECT_GT(moved, 60) << "most points asked about are not clear";
}

// Every clear point in order of distance, until one on the chosen side of p is found: this asks
// about every edge, so every edge's clear parts must be the same as every box makes them.
TEST_P(FreeSpaceRandomLayout, NearestClearPointWhereIsTheOneEveryEdgeInOrderGives) {
  const NavFreeSpace space(lo_, hi_, boxes_);
  const FreeSpaceByEveryBox slow(lo_, hi_, boxes_);
  bool (*const toTheEast)(glm::vec2, glm::vec2) = [](glm::vec2 p, glm::vec2 q) {
    return q.x > p.x + 0.5f;
  };
  std::vector<glm::vec2> points = Points();
  // The slow way asks every box about every edge: few points on the large layouts.
  points.resize(std::min<std::size_t>(points.size(), GetParam().boxes > 60 ? 6 : 80));
  for (const glm::vec2 p : points) {
    const std::optional<glm::vec2> expected = slow.NearestClearPointWhere(p, toTheEast);
    const std::optional<glm::vec2> actual =
        space.NearestClearPointWhere(p, [&](glm::vec2 q) { return toTheEast(p, q); });
    ASSERT_EQ(actual.has_value(), expected.has_value()) << p.x << ", " << p.y;
    if (expected) {
      EXPECT_TRUE(FreeSameBits(*actual, *expected)) << p.x << ", " << p.y;
    }
  }
}

TEST_P(FreeSpaceRandomLayout, FirstHitIsTheOneEveryBoxGives) {
  const NavFreeSpace space(lo_, hi_, boxes_);
  const FreeSpaceByEveryBox slow(lo_, hi_, boxes_);
  // Starts in the open, on edges (where a slide starts) and in boxes; steps of a frame to across
  // the whole floor and beyond, in any direction and along the axes.
  std::vector<glm::vec2> starts;
  for (int i = 0; i < 40; ++i) starts.push_back(Anywhere(0.0f));
  for (int i = 0; i < 60; ++i) starts.push_back(space.NearestClearPoint(Anywhere(1.0f)));
  int hits = 0;
  for (const glm::vec2 a : starts) {
    for (const float length : {0.01f, 0.1f, 1.0f, 8.0f, 1000.0f}) {
      const NavSinCos turn = NavSinCosDegrees(Draw(0, 360));
      const NavSinCos axis = NavSinCosDegrees(90.0f * std::floor(Draw(0, 4)));
      for (const glm::vec2 d :
           {glm::vec2(turn.sin, turn.cos) * length, glm::vec2(axis.sin, axis.cos) * length}) {
        const NavFreeSpace::Hit expected = slow.FirstHit(a, d);
        const NavFreeSpace::Hit actual = space.FirstHit(a, d);
        EXPECT_EQ(actual.hits, expected.hits);
        EXPECT_TRUE(FreeSameBits(actual.t, expected.t) &&
                    FreeSameBits(actual.normal, expected.normal))
            << "from (" << a.x << ", " << a.y << ") by (" << d.x << ", " << d.y << "): t "
            << actual.t << " instead of " << expected.t;
        if (expected.hits) ++hits;
      }
    }
  }
  EXPECT_GT(hits, 200) << "most walks asked about meet an edge";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FreeSpaceRandomLayout,
    ::testing::Values(FreeLayoutCase{"FewTurned1", FreeLayoutKind::Turned, 12, 8, 1},
                      FreeLayoutCase{"FewTurned2", FreeLayoutKind::Turned, 12, 8, 2},
                      FreeLayoutCase{"FewTurned3", FreeLayoutKind::Turned, 12, 8, 3},
                      FreeLayoutCase{"ManyTurned4", FreeLayoutKind::Turned, 60, 20, 4},
                      FreeLayoutCase{"ManyTurned5", FreeLayoutKind::Turned, 60, 20, 5},
                      FreeLayoutCase{"SeaFloorTurned6", FreeLayoutKind::Turned, 400, 75, 6},
                      FreeLayoutCase{"FewSquared7", FreeLayoutKind::Squared, 16, 8, 7},
                      FreeLayoutCase{"FewSquared8", FreeLayoutKind::Squared, 16, 8, 8},
                      FreeLayoutCase{"ManySquared9", FreeLayoutKind::Squared, 60, 12, 9},
                      FreeLayoutCase{"HallSquared10", FreeLayoutKind::Squared, 400, 40, 10},
                      FreeLayoutCase{"Crowded11", FreeLayoutKind::Crowded, 30, 10, 11},
                      FreeLayoutCase{"Crowded12", FreeLayoutKind::Crowded, 60, 12, 12},
                      FreeLayoutCase{"Crowded13", FreeLayoutKind::Crowded, 200, 30, 13}),
    [](const auto& testInfo) { return testInfo.param.name; });

// A point deep inside a wide rock whose face a thin plank crosses: the nearest clear point is on
// the plank's outer side, several cells of the grid away, though the rock's own face, nearer,
// comes first. Small stones all round make the cells small.
TEST(NavFreeSpace, NearestClearPointFromDeepInARockIsOnThePlankAcrossItsFace) {
  std::vector<NavBox> boxes = {NavBox::AxisAligned({-15.0f, -15.0f}, {15.0f, 15.0f}),
                               NavBox::AxisAligned({-6.0f, 14.5f}, {6.0f, 15.05f})};
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < 20; ++j) {
      const glm::vec2 stone{-28.5f + 3.0f * static_cast<float>(i),
                            -28.5f + 3.0f * static_cast<float>(j)};
      if (std::fabs(stone.x) < 17.0f && std::fabs(stone.y) < 17.0f) continue;
      boxes.push_back(NavBox::AxisAligned(stone - 0.05f, stone + 0.05f));
    }
  }
  const NavFreeSpace space({-30.0f, -30.0f}, {30.0f, 30.0f}, boxes);
  const FreeSpaceByEveryBox slow({-30.0f, -30.0f}, {30.0f, 30.0f}, boxes);
  for (float depth = 2.0f; depth <= 14.0f; depth += 0.25f) {
    const glm::vec2 p{0.3f, 15.0f - depth};
    const glm::vec2 nearest = space.NearestClearPoint(p);
    EXPECT_NEAR(nearest.y, 15.05f + NavFreeSpace::kSkin, 1e-5f) << "at depth " << depth;
    EXPECT_TRUE(FreeSameBits(nearest, slow.NearestClearPoint(p))) << "at depth " << depth;
  }
}

// A walk that enters two boxes at the same place, through an end face of one and a side face of
// the other: the box listed first gives the normal, in whichever order the boxes are listed.
TEST(NavFreeSpace, FirstHitAtTheSamePlaceOnTwoBoxesTakesTheFirstListed) {
  const NavBox endOn = NavBox::AxisAligned({1.0f, -1.0f}, {2.0f, 1.0f});  // entered at x = 1
  const NavBox sideOn = NavBox::AxisAligned({0.5f, 0.5f}, {1.5f, 2.0f});  // entered at z = 0.5
  const glm::vec2 from{0.0f, 0.0f};
  const glm::vec2 walk{2.0f, 1.0f};  // through (1, 0.5) at t = 0.5
  struct Order {
    std::vector<NavBox> boxes;
    glm::vec2 normal;
  };
  for (const Order& order :
       {Order{{endOn, sideOn}, {-1.0f, 0.0f}}, Order{{sideOn, endOn}, {0.0f, -1.0f}}}) {
    const NavFreeSpace space({-5.0f, -5.0f}, {5.0f, 5.0f}, order.boxes);
    const NavFreeSpace::Hit hit = space.FirstHit(from, walk);
    EXPECT_TRUE(hit.hits);
    EXPECT_EQ(hit.t, 0.5f);
    EXPECT_EQ(hit.normal, order.normal);
  }
}

// A box entered, through its side, at the very place where the walk leaves the bounds: the bounds'
// edge comes first.
TEST(NavFreeSpace, FirstHitOnTheBoundsAndABoxAtOnceTakesTheBounds) {
  const NavFreeSpace space({-5.0f, -5.0f}, {5.0f, 5.0f},
                           {NavBox::AxisAligned({4.0f, 1.0f}, {6.0f, 3.0f})});
  const NavFreeSpace::Hit hit = space.FirstHit({0.0f, 0.0f}, {10.0f, 2.0f});  // (5, 1) at t = 0.5
  EXPECT_TRUE(hit.hits);
  EXPECT_EQ(hit.t, 0.5f);
  EXPECT_EQ(hit.normal, glm::vec2(-1.0f, 0.0f));
}

// Points and walks that are not finite have no place in the grid; they get the answers of every
// edge and every box, whatever those are.
TEST(NavFreeSpace, NotFinitePointsAndWalksGetTheAnswersOfEveryBox) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<NavBox> boxes = {NavBox::AxisAligned({-1.0f, -1.0f}, {1.0f, 1.0f}),
                                     NavBox({3.0f, 2.0f}, {1.0f, 0.5f}, NavSinCosDegrees(30.0f))};
  const NavFreeSpace space({-5.0f, -5.0f}, {5.0f, 5.0f}, boxes);
  const FreeSpaceByEveryBox slow({-5.0f, -5.0f}, {5.0f, 5.0f}, boxes);
  for (const glm::vec2 p :
       {glm::vec2(nan, 0.0f), glm::vec2(inf, 2.0f), glm::vec2(-inf, -inf), glm::vec2(0.5f, nan)}) {
    EXPECT_TRUE(FreeSameBits(space.NearestClearPoint(p), slow.NearestClearPoint(p)))
        << p.x << ", " << p.y;
  }
  for (const glm::vec2 d : {glm::vec2(inf, 0.0f), glm::vec2(nan, 1.0f), glm::vec2(3.0f, -inf)}) {
    const glm::vec2 from{2.0f, 1.5f};
    const NavFreeSpace::Hit actual = space.FirstHit(from, d);
    const NavFreeSpace::Hit expected = slow.FirstHit(from, d);
    EXPECT_EQ(actual.hits, expected.hits) << d.x << ", " << d.y;
    EXPECT_TRUE(FreeSameBits(actual.t, expected.t) && FreeSameBits(actual.normal, expected.normal))
        << d.x << ", " << d.y;
  }
}

}  // namespace
}  // namespace sushi
