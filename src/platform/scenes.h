#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/callback_list.h"

namespace sushi {

class Engine;

// A background load of a scene. It is ready one frame after it was asked for; the scene is
// activated at the start of the first frame after that in which `allowActivation` is true.
class SceneLoad {
 public:
  explicit SceneLoad(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  bool allowActivation = false;
  bool isDone() const { return done_; }
  // Set by the scene registry: not for game code.
  void MarkDone() { done_ = true; }

 private:
  std::string name_;
  bool done_ = false;
};

// The scenes of the game, registered by name with a builder that creates their objects.
// Activating a scene destroys every object of the current one except those kept alive, restarts
// the scene clock and builds the new scene in one build scope.
class Scenes {
 public:
  using Builder = std::function<void(Engine&)>;

  explicit Scenes(Engine& engine) : engine_(engine) {}

  void Register(std::string name, Builder builder);
  bool IsRegistered(std::string_view name) const;

  // Starts a background load with activation held. An unknown name logs an error, changes
  // nothing and returns null. A newer load replaces one still pending.
  std::shared_ptr<SceneLoad> LoadAsync(std::string_view name);
  // Loads and activates at the start of the next frame.
  bool Load(std::string_view name);

  const std::string& activeName() const { return active_; }
  bool IsLoading() const { return pending_ != nullptr; }

  // Frame phase 1: activates a pending scene that is ready and allowed.
  void ActivatePending();

  CallbackList<const std::string&> onLoadStarted;
  // While a scene activates: the old scene's objects are gone, the new one is not built yet.
  CallbackList<const std::string&> onCleared;
  CallbackList<const std::string&> onActivated;

 private:
  Engine& engine_;
  std::map<std::string, Builder, std::less<>> builders_;
  std::shared_ptr<SceneLoad> pending_;
  std::int64_t pendingSince_ = 0;
  std::string active_;
};

}  // namespace sushi
