#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/transform.h"

namespace sushi {

// Tells which of the transforms that trigger volumes hang from have moved, without computing any
// world pose and without looking at the ones that did not: it listens to every watched transform
// and to its parents, and a step visits only those set since the last step and the watched
// transforms below them. A still volume costs nothing per step, however many there are.
class TriggerTransformWatch final : public TransformListener {
 public:
  TriggerTransformWatch() = default;
  TriggerTransformWatch(const TriggerTransformWatch&) = delete;
  TriggerTransformWatch& operator=(const TriggerTransformWatch&) = delete;
  ~TriggerTransformWatch();

  // Starts watching `transform` (and its parents) on behalf of `tag`; several tags may watch one
  // transform. The returned id stays valid until Release. A destroyed object's volumes are released
  // before it is freed; only a scene torn down with the engine frees transforms still watched.
  int Watch(const Transform& transform, int tag);
  void Release(int id, int tag);

  // Collects the tags moved since the last Step.
  void Step();
  // The tags of the transforms whose world pose may have changed before the last Step: a change of
  // their own, of a parent's, or a new parent. Each tag once.
  const std::vector<int>& MovedTags() const { return movedTags_; }

  std::size_t WatchedCount() const { return index_.size(); }

  void OnTransformChanged(int tag) override;
  void OnTransformReparented(int tag) override;
  void OnTransformGone(int tag) override;

 private:
  struct Node {
    Transform* transform = nullptr;
    // The parent's node, -1 at the root.
    int parentId = -1;
    // Watches of this transform and nodes of its children.
    int refs = 0;
    // Set since the last step.
    bool isChanged = false;
    std::uint64_t visitedStep = 0;
    // Who watches this transform itself; empty for a parent only watched through its children.
    std::vector<int> tags;
    std::vector<int> children;
  };

  int Acquire(const Transform& transform);
  void Drop(int id);
  void Relink(int id);
  void CollectBelow(int id);

  // Indexed by node id.
  std::vector<Node> nodes_;
  std::vector<int> freeIds_;
  std::unordered_map<const Transform*, int> index_;
  // Nodes set since the last step, in the order they were first set.
  std::vector<int> changed_;
  std::vector<int> movedTags_;
  std::vector<int> stack_;
  std::uint64_t step_ = 0;
};

}  // namespace sushi
