#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/callback_list.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/game_events.h"
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/input.h"
#include "platform/prefab.h"
#include "platform/publisher.h"
#include "platform/random.h"
#include "platform/routine_runner.h"
#include "platform/trigger/trigger_world.h"
#include "platform/tween/tween_runner.h"

namespace sushi {

class Store;
class Scenes;

// The engine: owns the objects of the running game, the clocks and the per-frame services, and
// runs the frame loop. One frame (`Step`) runs, in this fixed order:
//   0. the clocks start the frame, and `onFrameStarted` is called (outside input, such as a
//      scenario's timeline, acts there: what it does carries the frame's number and time);
//   1. activate a pending scene;
//   2. first-frame calls (Start) of components created or enabled since the last frame;
//   3. trigger enter and leave;
//   4. per-frame updates;
//   5. routines;
//   6. tweens;
//   7. late updates;
//   8. deferred destruction;
//   9. the store commits the frame's writes (a failing save is logged when it starts failing and
//      when it works again);
//  10. the ambient sound's crossfade moves on by the frame's step.
// Drawing, in the windowed build, follows the step.
class Engine {
 public:
  // Kept in double so that the game clock of frame n is n / 60 to the last few bits.
  static constexpr double kFixedStep = 1.0 / 60.0;

  explicit Engine(std::uint64_t seed = 1);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  void Step(double dt = kFixedStep);
  // Called at the start of every frame, once its clock reads the frame's time (step 0 above).
  CallbackList<> onFrameStarted;

  // Objects ------------------------------------------------------------------------------------
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Builds a template under `parent` keeping the template's own local pose.
  GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
  // Builds a template at a world position and rotation.
  GameObject& Instantiate(const Prefab& prefab, glm::vec3 position, glm::quat rotation,
                          GameObject* parent = nullptr);
  // Deferred to the end of the frame; the object's routines stop at once.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // Keeps a root object (with its children) alive across scene loads.
  void KeepAlive(GameObject& object);
  // Destroys every object that is not kept alive, at once (a scene being replaced).
  void DestroySceneObjects();

  template <class T>
  T* FindObjectOfType() const {
    for (const auto& object : objects_) {
      if (object->IsDestroyQueued() || !object->activeInHierarchy()) continue;
      if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& object : objects_) {
      if (object->IsDestroyQueued() || !object->activeInHierarchy()) continue;
      object->GetComponents(out);
    }
    return out;
  }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // While a build scope is open, Awake and OnEnable of new components wait until it closes, so
  // that a template or scene is wired completely before any of its components wakes.
  class BuildScope {
   public:
    explicit BuildScope(Engine& engine) : engine_(engine) { ++engine_.buildDepth_; }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
    ~BuildScope() { engine_.EndBuild(); }

   private:
    Engine& engine_;
  };

  // Services -----------------------------------------------------------------------------------
  const Clock& clock() const { return clock_; }
  Clock& clock() { return clock_; }
  Random& random() { return random_; }
  RoutineRunner& routines() { return routines_; }
  TweenRunner& tweens() { return tweens_; }
  TriggerWorld& triggers() { return triggers_; }
  DebugLog& log() { return log_; }
  // The game's events for the trace; silent until the application routes them.
  GameEvents& events() { return events_; }
  // The game's sounds; silent until the application gives them a backend that plays.
  Audio& audio() { return audio_; }
  // What the window or the scenario timeline feeds in: pointer events, keys, the stick override.
  Input& input() { return input_; }
  Scenes& scenes() { return *scenes_; }
  // The publisher SDK; a silent one until the application sets another.
  Publisher& publisher() { return *publisher_; }
  void SetPublisher(Publisher* publisher) { publisher_ = publisher ? publisher : &nullPublisher_; }
  // The persistent store; set by the application before the first frame.
  Store& store() { return *store_; }
  bool hasStore() const { return store_ != nullptr; }
  void SetStore(Store* store) { store_ = store; }

  // Lifecycle glue called by objects and components: not for game code.
  void OnComponentAdded(Component& component);
  void OnActiveChanged(GameObject& object, bool nowActive);
  void OnEnabledChanged(Component& component);
  std::size_t UpdatingCount() const;

 private:
  void EndBuild();
  void Wake(Component& component);
  void Enable(Component& component);
  void Disable(Component& component);
  void QueueStart(Component& component);
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunDestruction();
  void CommitStore();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void Unlist(Component& component);
  static void CompactList(std::vector<Component*>& list, bool late);

  Clock clock_;
  Random random_;
  DebugLog log_;
  GameEvents events_;
  Audio audio_{events_};
  Input input_;
  RoutineRunner routines_{clock_};
  TweenRunner tweens_;
  TriggerWorld triggers_;
  std::unique_ptr<Scenes> scenes_;
  Store* store_ = nullptr;
  std::string reportedCommitError_;  // the save's failure last logged; empty while it works
  NullPublisher nullPublisher_;
  Publisher* publisher_ = &nullPublisher_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Handle<Component>> pendingWake_;
  std::vector<Handle<Component>> startQueue_;
  std::vector<Component*> updateList_;
  std::vector<Component*> lateList_;
  std::vector<Handle<GameObject>> destroyObjects_;
  std::vector<Handle<Component>> destroyComponents_;
  int buildDepth_ = 0;
  bool updateListDirty_ = false;
  bool lateListDirty_ = false;
  bool objectsDirty_ = false;
};

}  // namespace sushi
