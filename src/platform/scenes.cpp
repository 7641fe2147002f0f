/*
 * Holds at most one requested scene until ActivatePending swaps it in: the old objects are
 * destroyed, the clock restarts, the builder runs, and callbacks mark the steps.
 */
#include "platform/scenes.h"

#include <fmt/format.h>

#include "platform/engine.h"

namespace sushi {

void Scenes::Register(std::string name, Builder builder) {
  // Registering a name again replaces its builder.
  builders_[std::move(name)] = std::move(builder);
}

bool Scenes::IsRegistered(std::string_view name) const {
  return builders_.contains(name);
}

std::shared_ptr<SceneLoad> Scenes::LoadAsync(std::string_view name) {
  if (!IsRegistered(name)) {
    engine_.log().LogError(fmt::format("Cannot load scene \"{}\": no scene of that name", name));
    return nullptr;
  }
  pending_ = std::make_shared<SceneLoad>(std::string(name));
  pendingSince_ = engine_.clock().frameCount();
  onLoadStarted.Invoke(pending_->name());
  return pending_;
}

bool Scenes::Load(std::string_view name) {
  auto load = LoadAsync(name);
  if (load) load->allowActivation = true;
  return load != nullptr;
}

void Scenes::ActivatePending() {
  // Ready one frame after the request: the loading happens "in the background" meanwhile.
  if (!pending_ || !pending_->allowActivation) return;
  // A request made in frame 10 waits for frame 11, but while no scene is active yet it goes
  // through at once.
  if (engine_.clock().frameCount() <= pendingSince_ && !active_.empty()) return;
  // Emptied before the callbacks and the builder run, so a load requested by one of them stays
  // pending for a later call.
  std::shared_ptr<SceneLoad> load = std::move(pending_);
  pending_ = nullptr;
  engine_.DestroySceneObjects();
  engine_.clock().RestartSceneClock();
  active_ = load->name();
  onCleared.Invoke(active_);
  {
    Engine::BuildScope scope(engine_);
    builders_.at(active_)(engine_);
  }
  load->MarkDone();
  onActivated.Invoke(active_);
}

}  // namespace sushi
