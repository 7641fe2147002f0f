#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/fish_object.h"
#include "core/interstitial_saves.h"
#include "core/return_struct.h"
#include "platform/callback_list.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/prefab.h"
#include "upgrades/catcher.h"

namespace sushi {

class UiImage;

// The game instance: created by the first scene's hub and kept across every scene load. It owns
// what must outlive a scene: the catcher statistics, the fish hold, the interstitial store, the
// unlocked fish kinds, the dive record and the full-screen fade of every scene switch.
// The fish hold's `Add`, `IsFull`, `GetFish`, `fishProducts` and `FishCollectUI` are defined in
// fishing/fish_hold.cpp, not in instance.cpp: the icon flight of a catch starts at the player and
// lands on the fish counter, which core does not include.
class Instance : public Component {
 public:
  // The one game instance; set on its creation and never cleared (it reads empty only once the
  // engine that held it is gone).
  static Handle<Instance> Singleton;

  // Designer values, set on the template.
  Handle<UiImage> transitionImage;
  float transitionDuration = 1.0f;
  const Prefab* iconPrefab = nullptr;
  Catcher _catcher;

  // The fish hold and its change callback.
  std::vector<const FishObject*> fishList;
  CallbackList<const std::vector<const FishObject*>&> OnFishListChange;
  // The dive record of the last dive zone used; both points at the origin: no dive.
  ReturnStruct returnStruct;
  Handle<InterstitialSaves> interstitialSave;
  // The fish templates that may swim underwater.
  std::vector<const Prefab*> availableFish;

  const Catcher& catcher() const { return _catcher; }
  Catcher& catcher() { return _catcher; }

  // Switches to `scene` after `wait` seconds: loads it in the background, fades out, kills every
  // tween and lets the new scene activate. The routine runs on the game instance, which survives
  // the switch.
  void Load(const std::string& scene, double wait);
  // The fade-in every scene's hub asks for: opaque at once, clear after half the duration.
  void FadeIn() { Transition(false, nullptr); }
  // Fades out (true: to opaque) or in (false: to clear), then calls `onComplete`. A new
  // transition supersedes a running one, whose callback then never runs.
  void Transition(bool value, std::function<void()> onComplete);

  bool IsRegistered() const { return Singleton.Is(this); }

  // The fish hold: the caught fish, oldest first. Every change raises OnFishListChange.
  const std::vector<const FishObject*>& FishList() const { return fishList; }
  // Appends a catch (the caller decides whether there is room) and flies its icon to the counter.
  void Add(const FishObject& fish);
  // Whether `add` more fish would reach the catcher capacity.
  bool IsFull(int add) const;
  // The first fish (no type), or the latest catch whose product is `type`; with `destroy` the
  // oldest fish of that kind leaves the hold. Null when there is none.
  const FishObject* GetFish(bool destroy, const ProductObject* type);
  // Puts a fish taken by `GetFish(true, none)` back where it was, at the front of the hold,
  // without an icon flight: a hand-out that found no room in the carrier.
  void GiveBack(const FishObject& fish);

  void Awake() override;
  void Start() override;

 private:
  std::vector<const ProductObject*> fishProducts() const;
  // Tells the hold's listeners, and the trace ("hold" with the new count), of a change.
  void HoldChanged();
  // The icon flight from the player to the fish counter.
  void FishCollectUI(const FishObject& fish);
};

}  // namespace sushi
