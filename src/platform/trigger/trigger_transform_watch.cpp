#include "platform/trigger/trigger_transform_watch.h"

#include <algorithm>

#include "platform/transform.h"

namespace sushi {

namespace {

constexpr std::size_t kLookAhead = 8;

// The transforms lie all over the heap; asking for them ahead hides the wait for memory.
void Prefetch(const Transform* transform) {
  const char* start = reinterpret_cast<const char*>(transform);
  __builtin_prefetch(start);
  __builtin_prefetch(start + sizeof(Transform) - 1);
}

}  // namespace

int TriggerTransformWatch::Watch(const Transform& transform, int tag) {
  const int id = Acquire(transform);
  links_[id].tags.push_back(tag);
  nodes_[id].isWatched = true;
  return id;
}

void TriggerTransformWatch::Release(int id, int tag) {
  std::vector<int>& tags = links_[id].tags;
  const auto found = std::find(tags.begin(), tags.end(), tag);
  if (found != tags.end()) tags.erase(found);
  nodes_[id].isWatched = !tags.empty();
  Drop(id);
}

void TriggerTransformWatch::Step() {
  ++step_;
  movedTags_.clear();
  // Only watched transforms are looked at directly; parents are reached through them, so one
  // that has left the chain is never read. Check may add nodes (a new parent): they are new, so
  // unmoved, and checked or not alike.
  std::size_t count = nodes_.size();
  Node* nodes = nodes_.data();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kLookAhead < count && nodes[i + kLookAhead].isWatched) {
      Prefetch(nodes[i + kLookAhead].transform);
    }
    Node& node = nodes[i];
    if (!node.isWatched || node.checkedStep == step_) continue;
    // The common case inline: same parent, checked and unmoved, and the same pose.
    const Transform& transform = *node.transform;
    const Node* parent = node.parentId >= 0 ? &nodes[node.parentId] : nullptr;
    const bool isParentStill = parent == nullptr
                                   ? transform.parent() == nullptr
                                   : transform.parent() == parent->transform &&
                                         parent->checkedStep == step_ && !parent->hasMoved;
    if (isParentStill && IsSame(transform, node.pose)) {
      node.checkedStep = step_;
      node.hasMoved = false;
      continue;
    }
    Check(static_cast<int>(i));
    count = nodes_.size();
    nodes = nodes_.data();
  }
}

// Each node is checked at most once a step. The parent pointer is compared before anything is
// read through it.
void TriggerTransformWatch::Check(int id) {
  nodes_[id].checkedStep = step_;
  const Transform& transform = *nodes_[id].transform;
  bool hasMoved = false;
  if (transform.parent() != ParentSeen(nodes_[id])) {
    Relink(id);
    hasMoved = true;
  } else if (const int parentId = nodes_[id].parentId; parentId >= 0) {
    // Parents usually come first in the list; one that does not is checked now.
    if (nodes_[parentId].checkedStep != step_) Check(parentId);
    hasMoved = nodes_[parentId].hasMoved;
  }
  Node& node = nodes_[id];
  if (!IsSame(transform, node.pose)) {
    node.pose = PoseOf(transform);
    hasMoved = true;
  }
  node.hasMoved = hasMoved;
  if (hasMoved) {
    const std::vector<int>& tags = links_[id].tags;
    movedTags_.insert(movedTags_.end(), tags.begin(), tags.end());
  }
}

int TriggerTransformWatch::Acquire(const Transform& transform) {
  if (const auto found = index_.find(&transform); found != index_.end()) {
    ++links_[found->second].refs;
    return found->second;
  }
  // The parent first: watching it may grow the node list.
  const Transform* parent = transform.parent();
  const int parentId = parent != nullptr ? Acquire(*parent) : -1;
  int id = static_cast<int>(nodes_.size());
  if (freeIds_.empty()) {
    nodes_.emplace_back();
    links_.emplace_back();
  } else {
    id = freeIds_.back();
    freeIds_.pop_back();
  }
  Node& node = nodes_[id];
  node = Node{};
  node.transform = &transform;
  node.parentId = parentId;
  node.pose = PoseOf(transform);
  links_[id] = Links{};
  links_[id].refs = 1;
  index_[&transform] = id;
  return id;
}

void TriggerTransformWatch::Drop(int id) {
  if (--links_[id].refs > 0) return;
  const int parentId = nodes_[id].parentId;
  index_.erase(nodes_[id].transform);
  nodes_[id] = Node{};
  links_[id] = Links{};
  freeIds_.push_back(id);
  if (parentId >= 0) Drop(parentId);
}

void TriggerTransformWatch::Relink(int id) {
  const Transform* parent = nodes_[id].transform->parent();
  // Watch the new parent before letting go of the old one, which may share its chain.
  const int parentId = parent != nullptr ? Acquire(*parent) : -1;
  const int oldParentId = nodes_[id].parentId;
  nodes_[id].parentId = parentId;
  if (oldParentId >= 0) Drop(oldParentId);
}

const Transform* TriggerTransformWatch::ParentSeen(const Node& node) const {
  return node.parentId >= 0 ? nodes_[node.parentId].transform : nullptr;
}

TriggerTransformWatch::Pose TriggerTransformWatch::PoseOf(const Transform& transform) {
  return {transform.localPosition(), transform.localRotation(), transform.localScale()};
}

// Compared number by number, straight from the transform: copying the pose out to compare it as
// one block stalls on the copy and costs twice as much.
bool TriggerTransformWatch::IsSame(const Transform& transform, const Pose& pose) {
  return transform.localPosition() == pose.position && transform.localRotation() == pose.rotation &&
         transform.localScale() == pose.scale;
}

}  // namespace sushi
