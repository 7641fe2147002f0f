#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <unordered_map>
#include <vector>

namespace sushi {

class Transform;

// Tells which of the transforms that trigger volumes hang from have moved, without computing any
// world pose: it keeps the local position, rotation, scale and parent of every watched transform
// and of its parents, and compares them once a step. Each transform is compared once however
// many volumes share it (a station's zones share the station and the level above it), so a still
// volume costs one comparison of its own transform per step and nothing else.
class TriggerTransformWatch {
 public:
  TriggerTransformWatch() = default;
  TriggerTransformWatch(const TriggerTransformWatch&) = delete;
  TriggerTransformWatch& operator=(const TriggerTransformWatch&) = delete;
  ~TriggerTransformWatch() = default;

  // Starts watching `transform` (and its parents) on behalf of `tag`; several tags may watch one
  // transform. The returned id stays valid until Release. A watched transform must exist at each
  // Step; its parents are only read while they are its parents.
  int Watch(const Transform& transform, int tag);
  void Release(int id, int tag);

  // Compares every watched transform with how it was at the last step.
  void Step();
  // The tags of the transforms whose world pose may have changed in the last Step: a change of
  // their own, of a parent's, or a new parent.
  const std::vector<int>& MovedTags() const { return movedTags_; }

  std::size_t WatchedCount() const { return index_.size(); }

 private:
  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
  };
  // What a step reads, one cache line a node; the rest lives in `links_`.
  struct alignas(64) Node {
    const Transform* transform = nullptr;
    Pose pose;
    std::uint64_t checkedStep = 0;
    // The parent's node as last seen, -1 at the root.
    int parentId = -1;
    bool isWatched = false;
    bool hasMoved = false;
  };
  struct Links {
    // Watches of this transform and nodes of its children.
    int refs = 0;
    // Who watches this transform itself; empty for a parent only watched through its children.
    std::vector<int> tags;
  };

  int Acquire(const Transform& transform);
  void Drop(int id);
  void Check(int id);
  void Relink(int id);
  const Transform* ParentSeen(const Node& node) const;
  static Pose PoseOf(const Transform& transform);
  static bool IsSame(const Transform& transform, const Pose& pose);

  // Both indexed by node id.
  std::vector<Node> nodes_;
  std::vector<Links> links_;
  std::vector<int> freeIds_;
  std::unordered_map<const Transform*, int> index_;
  std::vector<int> movedTags_;
  std::uint64_t step_ = 0;
};

}  // namespace sushi
