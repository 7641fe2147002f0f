/*
 * Holds the state that survives scene changes and runs the scene switch itself. A switch starts
 * the load in the background, waits in a routine, fades to opaque, and only when that fade
 * completes kills the tweens and lets the loaded scene activate. Changes to the hold go to its
 * listeners first and then to the event trace.
 */
#include "core/instance.h"

#include <fmt/format.h>

#include <memory>

#include "platform/engine.h"
#include "platform/scenes.h"
#include "platform/store/store.h"
#include "platform/ui/ui_image.h"

namespace sushi {

Handle<Instance> Instance::Singleton;

namespace {

Routine SwitchScene(Instance& instance, std::shared_ptr<SceneLoad> load, double wait) {
  co_await WaitSeconds{wait};
  instance.Transition(true, [&instance, load] {
    instance.engine().tweens().KillAll();
    load->allowActivation = true;
  });
}

Routine AnnounceGameStarted(Instance& instance) {
  // The dive level is read after the wait, so the announcement carries its value one second into
  // the game.
  co_await WaitSeconds{1.0};
  instance.engine().publisher().GameStarted(instance.catcher().upgrades.diveLevel);
}

}  // namespace

void Instance::Awake() {
  // A later copy leaves unregistered: it isn't kept alive, and its Start skips the fade-in.
  if (Singleton) return;
  Singleton = Handle<Instance>(this);
  engine().KeepAlive(gameObject());
  interstitialSave = Handle<InterstitialSaves>(gameObject().GetComponent<InterstitialSaves>());
  if (engine().hasStore()) _catcher.upgrades.Load(engine().store());
  StartRoutine(AnnounceGameStarted(*this));
  engine().log().Log(fmt::format("{}", _catcher.upgrades.diveLevel));
}

void Instance::HoldChanged() {
  OnFishListChange.Invoke(fishList);
  GameEvents& events = engine().events();
  if (events.IsOn()) events.Emit("hold", {{"count", fishList.size()}});
}

void Instance::GiveBack(const FishObject& fish) {
  fishList.insert(fishList.begin(), &fish);
  HoldChanged();
}

void Instance::Start() {
  if (IsRegistered()) FadeIn();
}

void Instance::Load(const std::string& scene, double wait) {
  // An unknown scene name is logged by the loader and nothing switches.
  std::shared_ptr<SceneLoad> load = engine().scenes().LoadAsync(scene);
  if (!load) return;
  StartRoutine(SwitchScene(*this, std::move(load), wait));
}

void Instance::Transition(bool value, std::function<void()> onComplete) {
  UiImage* image = transitionImage.get();
  // Without an image the callback still runs, at once, so a scene switch isn't held up.
  if (image == nullptr) {
    if (onComplete) onComplete();
    return;
  }
  TweenRunner& tweens = engine().tweens();
  tweens.Kill(*image, false);
  const float half = transitionDuration * 0.5f;
  // The zero-length fade sets the starting opacity; the second fade takes half the duration, 0.5 s
  // at the default 1.0.
  tweens.Fade(*image, value ? 0.0f : 1.0f, 0.0f)
      .OnComplete([this, value, half, onComplete = std::move(onComplete)] {
        UiImage* target = transitionImage.get();
        if (target == nullptr) return;
        engine().tweens().Fade(*target, value ? 1.0f : 0.0f, half).OnComplete(onComplete);
      });
}

}  // namespace sushi
