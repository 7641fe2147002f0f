#include "platform/engine.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/scenes.h"
#include "platform/store/store.h"

namespace sushi {

namespace {

// The objects of a subtree in depth-first pre-order, the root first.
void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.transform().children()) CollectTree(child->gameObject(), out);
}

// The objects whose active-in-hierarchy changes with `root`: stops at inactive children.
void CollectActivationTree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.transform().children()) {
    if (child->gameObject().activeSelf()) CollectActivationTree(child->gameObject(), out);
  }
}

std::vector<Component*> ComponentsOf(const std::vector<GameObject*>& objects) {
  std::vector<Component*> out;
  for (GameObject* object : objects) {
    for (const auto& c : object->components()) out.push_back(c.get());
  }
  return out;
}

}  // namespace

Engine::Engine(std::uint64_t seed) : random_(seed), scenes_(std::make_unique<Scenes>(*this)) {}

// Tears down without lifecycle calls: the game is over.
Engine::~Engine() = default;

void Engine::Step(double dt) {
  clock_.BeginFrame(dt);
  onFrameStarted.Invoke();  // 0
  tweens_.BeginFrame();
  scenes_->ActivatePending();          // 1
  RunStarts();                         // 2
  triggers_.Step();                    // 3
  RunUpdates();                        // 4
  routines_.Step();                    // 5
  tweens_.Update(clock_.deltaTime());  // 6
  RunLateUpdates();                    // 7
  RunDestruction();                    // 8
  CommitStore();                       // 9
  audio_.Update(clock_.deltaTime());   // 10
}

// Objects ----------------------------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *object;
  objects_.push_back(std::move(object));
  if (parent != nullptr) ref.transform().SetParent(&parent->transform(), false);
  return ref;
}

GameObject& Engine::Instantiate(const Prefab& prefab, GameObject* parent) {
  BuildScope scope(*this);
  GameObject& root = CreateObject(prefab.name, parent);
  if (prefab.build) prefab.build(root);
  return root;
}

GameObject& Engine::Instantiate(const Prefab& prefab, glm::vec3 position, glm::quat rotation,
                                GameObject* parent) {
  BuildScope scope(*this);
  GameObject& root = CreateObject(prefab.name, parent);
  if (prefab.build) prefab.build(root);
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  return root;
}

void Engine::Destroy(GameObject& object) {
  if (object.IsDestroyQueued()) return;
  std::vector<GameObject*> tree;
  CollectTree(object, tree);
  // Every object of the tree is queued, not only its root: a child moved out of the tree before
  // the end of the frame is already marked and its routines stopped, so it goes too.
  for (GameObject* o : tree) {
    o->MarkDestroyQueued();
    for (const auto& c : o->components()) routines_.StopAll(*c);
    destroyObjects_.emplace_back(o);
  }
}

void Engine::Destroy(Component& component) {
  if (component.engineState().destroyQueued) return;
  component.engineState().destroyQueued = true;
  routines_.StopAll(component);
  destroyComponents_.emplace_back(&component);
}

void Engine::KeepAlive(GameObject& object) {
  object.transform().SetParent(nullptr, true);
  object.setKeepAlive(true);
}

void Engine::DestroySceneObjects() {
  std::vector<GameObject*> roots;
  for (const auto& object : objects_) {
    if (object->transform().parent() == nullptr && !object->keepAlive())
      roots.push_back(object.get());
  }
  for (GameObject* root : roots) Destroy(*root);
  RunDestruction();
}

// Lifecycle --------------------------------------------------------------------------------------

void Engine::OnComponentAdded(Component& component) {
  if (buildDepth_ > 0) {
    pendingWake_.emplace_back(&component);
    return;
  }
  if (component.gameObject().activeInHierarchy()) Wake(component);
}

void Engine::EndBuild() {
  if (--buildDepth_ > 0) return;
  // Components woken here may build more templates; those wake in this loop too.
  while (!pendingWake_.empty()) {
    std::vector<Handle<Component>> batch;
    batch.swap(pendingWake_);
    for (const auto& handle : batch) {
      Component* c = handle.get();
      if (c != nullptr && c->gameObject().activeInHierarchy()) Wake(*c);
    }
  }
}

void Engine::Wake(Component& component) {
  if (component.IsBeingDestroyed()) return;
  auto& state = component.engineState();
  if (!state.awoken) {
    state.awoken = true;
    component.Awake();
  }
  if (component.enabled() && component.gameObject().activeInHierarchy()) Enable(component);
}

void Engine::Enable(Component& component) {
  auto& state = component.engineState();
  if (state.enabledCalled || component.IsBeingDestroyed()) return;
  state.enabledCalled = true;
  component.OnEnable();
  QueueStart(component);
}

void Engine::Disable(Component& component) {
  auto& state = component.engineState();
  if (!state.enabledCalled) return;
  state.enabledCalled = false;
  component.OnDisable();
}

void Engine::OnActiveChanged(GameObject& object, bool nowActive) {
  // Work on a snapshot: the calls below may change the tree.
  std::vector<GameObject*> tree;
  CollectActivationTree(object, tree);
  std::vector<Handle<Component>> components;
  for (Component* c : ComponentsOf(tree)) components.emplace_back(c);
  for (const auto& handle : components) {
    Component* c = handle.get();
    if (c == nullptr) continue;
    if (nowActive) {
      if (buildDepth_ > 0 && !c->engineState().awoken) {
        pendingWake_.push_back(handle);
      } else if (c->gameObject().activeInHierarchy()) {
        Wake(*c);
      }
    } else {
      routines_.StopAll(*c);
      Disable(*c);
    }
  }
}

void Engine::OnEnabledChanged(Component& component) {
  if (!component.engineState().awoken || !component.gameObject().activeInHierarchy()) return;
  if (component.enabled()) {
    Enable(component);
  } else {
    Disable(component);
  }
}

void Engine::QueueStart(Component& component) {
  auto& state = component.engineState();
  if (state.started || state.startQueued) return;
  state.startQueued = true;
  startQueue_.emplace_back(&component);
}

// Frame phases -----------------------------------------------------------------------------------

void Engine::RunStarts() {
  // Components created by a Start get theirs in the same frame, before any update.
  while (!startQueue_.empty()) {
    std::vector<Handle<Component>> batch;
    batch.swap(startQueue_);
    for (const auto& handle : batch) {
      Component* c = handle.get();
      if (c == nullptr) continue;
      auto& state = c->engineState();
      state.startQueued = false;
      // A component disabled meanwhile is queued again when it is enabled.
      if (state.started || !state.enabledCalled) continue;
      state.started = true;
      c->Start();
      if (state.destroyed) continue;
      state.updateSlot = static_cast<int>(updateList_.size());
      updateList_.push_back(c);
      state.lateSlot = static_cast<int>(lateList_.size());
      lateList_.push_back(c);
    }
  }
}

void Engine::RunUpdates() {
  // New components join the list only in RunStarts, so the size is fixed during the loop.
  for (std::size_t i = 0; i < updateList_.size(); ++i) {
    Component* c = updateList_[i];
    if (c == nullptr || !c->engineState().enabledCalled) continue;
    c->Update();
    if (!c->wantsUpdate() && updateList_[i] == c) {
      updateList_[i] = nullptr;
      c->engineState().updateSlot = -1;
      updateListDirty_ = true;
    }
  }
  if (updateListDirty_) CompactList(updateList_, false);
  updateListDirty_ = false;
}

void Engine::RunLateUpdates() {
  for (std::size_t i = 0; i < lateList_.size(); ++i) {
    Component* c = lateList_[i];
    if (c == nullptr || !c->engineState().enabledCalled) continue;
    c->LateUpdate();
    if (!c->wantsLateUpdate() && lateList_[i] == c) {
      lateList_[i] = nullptr;
      c->engineState().lateSlot = -1;
      lateListDirty_ = true;
    }
  }
  if (lateListDirty_) CompactList(lateList_, true);
  lateListDirty_ = false;
}

void Engine::CompactList(std::vector<Component*>& list, bool late) {
  std::size_t out = 0;
  for (Component* c : list) {
    if (c == nullptr) continue;
    (late ? c->engineState().lateSlot : c->engineState().updateSlot) = static_cast<int>(out);
    list[out++] = c;
  }
  list.resize(out);
}

void Engine::Unlist(Component& component) {
  auto& state = component.engineState();
  if (state.updateSlot >= 0) {
    updateList_[static_cast<std::size_t>(state.updateSlot)] = nullptr;
    state.updateSlot = -1;
    updateListDirty_ = true;
  }
  if (state.lateSlot >= 0) {
    lateList_[static_cast<std::size_t>(state.lateSlot)] = nullptr;
    state.lateSlot = -1;
    lateListDirty_ = true;
  }
}

std::size_t Engine::UpdatingCount() const {
  return static_cast<std::size_t>(std::count_if(updateList_.begin(), updateList_.end(),
                                                [](Component* c) { return c != nullptr; }));
}

void Engine::RunDestruction() {
  // OnDestroy may destroy more: keep going until nothing is queued.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<Handle<Component>> components;
    components.swap(destroyComponents_);
    for (const auto& handle : components) {
      if (Component* c = handle.get()) DestroyComponentNow(*c);
    }
    std::vector<Handle<GameObject>> objects;
    objects.swap(destroyObjects_);
    for (const auto& handle : objects) {
      // Children still in a tree destroyed before them are gone with it already.
      GameObject* o = handle.get();
      if (o != nullptr && !o->IsReleased()) DestroyNow(*o);
    }
  }
  if (objectsDirty_) {
    std::erase_if(objects_, [](const auto& o) { return o->IsReleased(); });
    objectsDirty_ = false;
  }
  if (updateListDirty_) CompactList(updateList_, false);
  if (lateListDirty_) CompactList(lateList_, true);
  updateListDirty_ = lateListDirty_ = false;
}

// A save that fails keeps failing each frame until the cause goes (a full disk, say): one line
// when it starts, one when it works again, not one a frame. The writes wait in the store.
void Engine::CommitStore() {
  if (store_ == nullptr) return;
  store_->Commit();
  const std::string& error = store_->commitError();
  if (error == reportedCommitError_) return;
  if (!error.empty()) {
    log_.LogError(
        fmt::format("The game could not be saved ({}); it tries again every frame", error));
  } else {
    log_.Log("Saving works again");
  }
  reportedCommitError_ = error;
}

void Engine::DestroyComponentNow(Component& component) {
  auto& state = component.engineState();
  if (state.destroyed) return;
  Disable(component);
  if (state.awoken) component.OnDestroy();
  state.destroyed = true;
  routines_.StopAll(component);
  Unlist(component);
  component.gameObject().RemoveComponent(component);
}

void Engine::DestroyNow(GameObject& object) {
  std::vector<GameObject*> tree;
  CollectTree(object, tree);
  const std::vector<Component*> components = ComponentsOf(tree);
  for (Component* c : components) Disable(*c);
  for (Component* c : components) {
    auto& state = c->engineState();
    if (state.destroyed) continue;
    if (state.awoken) c->OnDestroy();
    state.destroyed = true;
    routines_.StopAll(*c);
    Unlist(*c);
  }
  object.transform().SetParent(nullptr, false);
  // Freed in one sweep at the end of the destruction phase; nothing reaches the detached tree.
  for (GameObject* o : tree) o->MarkReleased();
  objectsDirty_ = true;
}

}  // namespace sushi
