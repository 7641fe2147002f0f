#include "platform/trigger/trigger_transform_watch.h"

#include <algorithm>
#include <cassert>

namespace sushi {

TriggerTransformWatch::~TriggerTransformWatch() {
  // Transforms still watched (a world torn down before its scene) stop telling us.
  for (Node& node : nodes_) {
    if (node.transform != nullptr) node.transform->SetListener(nullptr, -1);
  }
}

int TriggerTransformWatch::Watch(const Transform& transform, int tag) {
  const int id = Acquire(transform);
  nodes_[id].tags.push_back(tag);
  return id;
}

void TriggerTransformWatch::Release(int id, int tag) {
  std::vector<int>& tags = nodes_[id].tags;
  const auto found = std::find(tags.begin(), tags.end(), tag);
  if (found != tags.end()) tags.erase(found);
  Drop(id);
}

void TriggerTransformWatch::OnTransformChanged(int tag) {
  Node& node = nodes_[tag];
  if (node.isChanged) return;
  node.isChanged = true;
  changed_.push_back(tag);
}

void TriggerTransformWatch::OnTransformReparented(int tag) {
  // The new parent is taken on at once, while the old one is certainly alive to let go of.
  Relink(tag);
  OnTransformChanged(tag);
}

void TriggerTransformWatch::OnTransformGone(int tag) {
  index_.erase(nodes_[tag].transform);
  nodes_[tag].transform = nullptr;
}

void TriggerTransformWatch::Step() {
  ++step_;
  movedTags_.clear();
  for (int id : changed_) {
    Node& node = nodes_[id];
    // Dropped since (and perhaps reused, then listed again on its own).
    if (!node.isChanged) continue;
    node.isChanged = false;
    if (!node.children.empty()) {
      CollectBelow(id);
      continue;
    }
    // Most moved transforms carry their volumes themselves: no walk needed.
    if (node.visitedStep == step_) continue;
    node.visitedStep = step_;
    for (int tag : node.tags) movedTags_.push_back(tag);
  }
  changed_.clear();
}

// The tags of a node and of every node below it, each node once a step.
void TriggerTransformWatch::CollectBelow(int id) {
  stack_.clear();
  stack_.push_back(id);
  while (!stack_.empty()) {
    const int current = stack_.back();
    stack_.pop_back();
    Node& node = nodes_[current];
    if (node.visitedStep == step_) continue;
    node.visitedStep = step_;
    movedTags_.insert(movedTags_.end(), node.tags.begin(), node.tags.end());
    stack_.insert(stack_.end(), node.children.begin(), node.children.end());
  }
}

int TriggerTransformWatch::Acquire(const Transform& transform) {
  if (const auto found = index_.find(&transform); found != index_.end()) {
    ++nodes_[found->second].refs;
    return found->second;
  }
  // The parent first: watching it may grow the node list.
  const Transform* parent = transform.parent();
  const int parentId = parent != nullptr ? Acquire(*parent) : -1;
  int id = static_cast<int>(nodes_.size());
  if (freeIds_.empty()) {
    nodes_.emplace_back();
  } else {
    id = freeIds_.back();
    freeIds_.pop_back();
  }
  Node& node = nodes_[id];
  node = Node{};
  // The watch only reads poses; it holds the transform writable to register as its listener.
  node.transform = const_cast<Transform*>(&transform);
  node.parentId = parentId;
  node.refs = 1;
  assert(node.transform->listener() == nullptr && "a transform is watched by two trigger worlds");
  node.transform->SetListener(this, id);
  if (parentId >= 0) nodes_[parentId].children.push_back(id);
  index_[&transform] = id;
  return id;
}

void TriggerTransformWatch::Drop(int id) {
  if (--nodes_[id].refs > 0) return;
  const int parentId = nodes_[id].parentId;
  if (Transform* transform = nodes_[id].transform; transform != nullptr) {
    transform->SetListener(nullptr, -1);
    index_.erase(transform);
  }
  nodes_[id] = Node{};
  freeIds_.push_back(id);
  if (parentId >= 0) {
    std::erase(nodes_[parentId].children, id);
    Drop(parentId);
  }
}

void TriggerTransformWatch::Relink(int id) {
  const Transform* parent = nodes_[id].transform->parent();
  // Watch the new parent before letting go of the old one, which may share its chain.
  const int parentId = parent != nullptr ? Acquire(*parent) : -1;
  const int oldParentId = nodes_[id].parentId;
  nodes_[id].parentId = parentId;
  if (parentId >= 0) nodes_[parentId].children.push_back(id);
  if (oldParentId >= 0) {
    std::erase(nodes_[oldParentId].children, id);
    Drop(oldParentId);
  }
}

}  // namespace sushi
