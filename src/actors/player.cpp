/*
 * Moves the player into and out of the two scenes and keeps its companions, stored position and
 * backpack in step. Waking wires the companions; the first frame then either restores the stored
 * land position or, when the Instance's record holds a water point, plays the jump ashore. The
 * dive and the return both take control away before they move the player, run tweens one after
 * another and ask the Instance for the other scene. Tween and timer callbacks hold a handle and
 * look the player up again, so they do nothing once it is gone.
 */
#include "actors/player.h"

#include "actors/backpack.h"
#include "actors/movement.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "core/tools.h"
#include "economy/purchaser.h"
#include "interaction/interactor.h"
#include "logistics/carrier.h"
#include "platform/anim/animator.h"
#include "platform/camera/follow_camera.h"
#include "platform/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/store/store.h"

namespace sushi {

namespace {

constexpr float kOutfitSeconds = 0.3f;
constexpr double kTurnAshoreSeconds = 0.2;
constexpr double kSplashDelaySeconds = 0.2;
constexpr float kSplashHeight = -0.2f;
constexpr float kJumpPower = 1.5f;
constexpr float kJumpSeconds = 0.65f;
constexpr float kBounceSeconds = 0.4f;
// Added to the rope's y scale, not multiplied with it, so the overshoot is the same for a short
// and a long rope.
constexpr float kRopeOvershoot = 0.05f;
constexpr float kRopeDropSeconds = 0.3f;
constexpr float kRopeSpringSeconds = 0.25f;
constexpr double kSaveIntervalSeconds = 1.0;
constexpr float kDiveStepSeconds = 0.75f;
constexpr float kSinkDepth = 3.0f;
constexpr float kSinkSeconds = 1.0f;
constexpr double kPullUpDelaySeconds = 0.5;
constexpr float kRiseHeight = 10.0f;
constexpr float kRiseSeconds = 2.5f;
constexpr double kSceneSwitchWaitSeconds = 1.0;
// A water point nearer the origin than this means: not coming back from a dive.
constexpr float kNoDiveSquared = 1e-10f;

}  // namespace

// Creation -----------------------------------------------------------------------------------

namespace {

// The hub knows the player only by name, so the player hands itself over: on waking, and again on
// its first frame in case it woke before the scene's hub. The first player to join keeps the place.
void JoinTheHub(Player& player) {
  GameManager* hub = GameManager::Singleton.get();
  if (hub != nullptr && !hub->player) hub->player = Handle<Player>(player);
}

}  // namespace

void Player::Awake() {
  JoinTheHub(*this);
  WireCompanions();
}

void Player::WireCompanions() {
  Handle<Player> self(this);
  if (Movement* walker = movement.get()) {
    // The relay runs before the animation flag handler the movement adds on its first frame.
    walker->onMoveChange.Subscribe([self](bool value) {
      Player* player = self.get();
      if (player == nullptr) return;
      // Listeners run before `move` is written, so one that reads the flag still sees the previous
      // state. A stop ends two lines below; only a start goes on to kill the player's tweens and
      // close the hub's upgrades.
      player->onMoveChange.Invoke(value);
      player->move = value;
      if (!value) return;
      player->engine().tweens().Kill(player->gameObject(), true);
      if (GameManager* hub = GameManager::Singleton.get()) hub->CloseUpgrades();
    });
    walker->unit = self;
  }
  // The navigation agent is switched with control, so it is off while tweens carry the player
  // through a dive, a return or the jump ashore.
  onControlChange.Subscribe([self](bool value) {
    const Player* player = self.get();
    if (player == nullptr) return;
    if (NavAgent* navigation = player->agent.get()) navigation->setEnabled(value);
  });
  // The companions act for this unit.
  if (Purchaser* buyer = purchaser.get()) buyer->unit = Handle<Unit>(this);
  if (Interactor* side = interactor.get()) side->unit = Handle<Unit>(this);
  if (Carrier* hands = carrier.get()) hands->unit = Handle<Unit>(this);
}

void Player::OnEnable() {
  FollowTheHold();
}

void Player::OnDisable() {
  if (Instance* instance = holdSource_.get(); instance != nullptr && holdSubscription_ != 0) {
    instance->OnFishListChange.Unsubscribe(holdSubscription_);
  }
  // The id belongs to the Instance that gave it, so both are cleared together. Id 0 means not
  // subscribed and lets the next OnEnable subscribe again.
  holdSource_.reset();
  holdSubscription_ = 0;
}

// The hold may only exist from the hub's creation on: the first frame tries again.
void Player::FollowTheHold() {
  // OnEnable and Start both come here; without this check the second call would subscribe twice
  // and the first id would be lost.
  if (holdSubscription_ != 0) return;
  Instance* instance = Instance::Singleton.get();
  if (instance == nullptr) return;
  holdSource_ = Handle<Instance>(instance);
  // The callback holds a plain `this`, unlike the others here, and relies on OnDisable to
  // unsubscribe it before the player goes away.
  holdSubscription_ = instance->OnFishListChange.Subscribe(
      [this](const std::vector<const FishObject*>& list) { UpdateBackpack(list); });
}

// First frame --------------------------------------------------------------------------------

void Player::Start() {
  JoinTheHub(*this);
  const Instance* instance = Instance::Singleton.get();
  const ReturnStruct record = instance != nullptr ? instance->returnStruct : ReturnStruct{};
  const glm::vec3 water = record.water();
  // Compares squared lengths, so the limit of 1e-10 is a distance of 0.00001 from the origin.
  // Underwater `land` is false and the start is a fresh one whatever the record says.
  if (land && glm::dot(water, water) >= kNoDiveSquared) {
    StartFromWater(water, record.land());
  } else {
    StartFresh();
  }
  FollowTheHold();
  // The subscription reports changes, so the fish already in the hold are shown once by hand.
  if (instance != nullptr) UpdateBackpack(instance->FishList());
  CameraFollow(true);
  Rope(false);
  Handle<Player> self(this);
  // The first save comes after 1 s. A jump ashore waits 0.2 s and flies 0.65 s, 0.85 s in all, so
  // by these times it has landed before a position is stored.
  InvokeRepeating(
      [self] {
        if (Player* player = self.get()) player->SavePosition();
      },
      kSaveIntervalSeconds, kSaveIntervalSeconds);
}

void Player::StartFresh() {
  setControl(true);
  // Without a tween the duration is ignored and the outfit is hidden at once.
  Uniform(false, false, kOutfitSeconds);
  LoadPosition();
}

void Player::StartFromWater(glm::vec3 water, glm::vec3 landPoint) {
  // Comes before the move to the water point: the control callback switches the navigation agent
  // off, so the agent is not active when the position is set.
  setControl(false);
  Uniform(true, false, kOutfitSeconds);
  transform().setPosition(water);
  Handle<Player> self(this);
  StartRoutine(Tools::WaitAndInvokeCoroutine(
      [self, water, landPoint] {
        if (Player* player = self.get()) player->JumpAshore(water, landPoint);
      },
      kTurnAshoreSeconds));
}

void Player::JumpAshore(glm::vec3 water, glm::vec3 landPoint) {
  // The height difference is left out so that the player turns to the shore but stays upright.
  // From water (0, -1, 0) to land (3, 0, 4) it looks along (3, 0, 4).
  transform().setRotation(LookRotation({landPoint.x - water.x, 0.0f, landPoint.z - water.z}));
  Handle<Player> self(this);
  // Started together with the jump, so the splash appears about 0.2 s into the flight, under the
  // point the player has reached by then and at a fixed height.
  StartRoutine(Tools::WaitAndInvokeCoroutine(
      [self] {
        Player* player = self.get();
        if (player == nullptr || player->waterSplash == nullptr) return;
        const glm::vec3 at = player->transform().position();
        player->engine().Instantiate(*player->waterSplash, {at.x, kSplashHeight, at.z},
                                     glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
      },
      kSplashDelaySeconds));
  PlayInAllLayers("Jump");
  // Control returns only in the completion callback; given earlier, it would switch the agent on
  // while the tween still moves the player.
  engine().tweens().Jump(gameObject(), landPoint, kJumpPower, 1, kJumpSeconds).OnComplete([self] {
    Player* player = self.get();
    if (player == nullptr) return;
    player->setControl(true);
    player->ScaleTween(kBounceSeconds);
    player->Uniform(false, true, kOutfitSeconds);
  });
}

// Helpers ------------------------------------------------------------------------------------

// The dive and the return ----------------------------------------------------------------------

void Player::Dive() {
  // Must come before the flag is set, since SavePosition does nothing afterwards. The flag then
  // keeps the once-a-second save from storing a point on the way down.
  SavePosition();
  disableSaves = true;
  setControl(false);
  TweenRunner& tweens = engine().tweens();
  // Clears older tweens of this object before the step forward starts on it; called later, it
  // would kill that step too.
  tweens.Kill(gameObject(), true);
  ScaleTween(kBounceSeconds);
  Handle<Player> self(this);
  const sushi::Transform& at = transform();
  tweens.Move(gameObject(), at.position() + at.forward(), kDiveStepSeconds).OnComplete([self] {
    if (Player* player = self.get()) player->Sink();
  });
  Uniform(true, true, kOutfitSeconds);
  if (Animator* controller = animator.get()) controller->SetTrigger("Water Jump");
  engine().events().Emit("player.dive");
  engine().audio().Play("splash");
  // The load is asked for now, not when the sinking ends. The step takes 0.75 s and the sinking 1
  // s, 1.75 s together, so the 1 s wait runs out while the player is still going down.
  if (Instance* instance = Instance::Singleton.get()) {
    instance->Load("Water", kSceneSwitchWaitSeconds);
  }
}

// The splash where the player meets the water, then down it goes.
void Player::Sink() {
  const sushi::Transform& at = transform();
  if (waterSplash != nullptr) {
    // Built without a parent, the splash keeps its template's own rotation.
    GameObject& splash = engine().Instantiate(*waterSplash);
    // Half a unit ahead and a quarter below: a player at the origin facing (0, 0, 1) gets its
    // splash at (0, -0.25, 0.5).
    splash.transform().setPosition(at.position() + at.forward() * 0.5f -
                                   glm::vec3(0.0f, 1.0f, 0.0f) * 0.25f);
  }
  engine()
      .tweens()
      .Move(gameObject(), at.position() + glm::vec3(0.0f, -1.0f, 0.0f) * kSinkDepth, kSinkSeconds)
      .SetEase(Ease::Linear);
}

void Player::Return() {
  // Nothing here clears the flag, so one player object returns once; a second call would start a
  // second pull and a second scene load.
  if (returning) return;
  returning = true;
  setControl(false);
  engine().events().Emit("player.return");
  StartRoutine(PullUp());
}

// Runs on the player, so it ends with the underwater scene.
Routine Player::PullUp() {
  co_await WaitSeconds{0.0};
  engine().tweens().Kill(gameObject(), true);
  Rope(true);
  PlayInAllLayers("Go Up");
  co_await WaitSeconds{kPullUpDelaySeconds};
  // Let go before the rise, so the camera stays and the player leaves it upward.
  CameraFollow(false);
  engine()
      .tweens()
      .Move(gameObject(), transform().position() + glm::vec3(0.0f, 1.0f, 0.0f) * kRiseHeight,
            kRiseSeconds)
      .SetEase(Ease::InQuad);
  // The rise lasts 2.5 s but the wait is 1 s. With the quadratic ease the player has then covered
  // 0.4 squared, 16 percent, or 1.6 of the 10 units.
  if (Instance* instance = Instance::Singleton.get()) {
    instance->Load("Game", kSceneSwitchWaitSeconds);
  }
}

void Player::UpdateBackpack(const std::vector<const FishObject*>& list) {
  Backpack* pack = backpack.get();
  if (pack == nullptr) return;
  const Instance* instance = Instance::Singleton.get();
  // With no Instance the capacity is 0, which the backpack shows as full if the list has fish and
  // as empty if not.
  const int holdCapacity = instance != nullptr ? instance->catcher().capacity() : 0;
  pack->Set(static_cast<int>(list.size()), holdCapacity);
}

void Player::Uniform(bool state, bool tween, float duration) {
  TweenRunner& tweens = engine().tweens();
  for (const Handle<GameObject>& piece : uniform) {
    GameObject* object = piece.get();
    if (object == nullptr) continue;
    // Ends a scaling still running on the piece, so that a quick show and hide do not pull its
    // scale two ways.
    tweens.Kill(*object, false);
    tweens.Scale(*object, state ? 1.0f : 0.0f, tween ? duration : 0.0f);
  }
}

// Keeps the current x and z, so only the length changes; without a rope both are 1.
glm::vec3 Player::rs(float height) const {
  const GameObject* line = rope.get();
  const glm::vec3 scale = line != nullptr ? line->transform().localScale() : glm::vec3(1.0f);
  return {scale.x, height, scale.z};
}

void Player::Rope(bool value) {
  GameObject* line = rope.get();
  if (line == nullptr) return;
  TweenRunner& tweens = engine().tweens();
  tweens.Kill(*line, false);
  // Both directions start from length zero: pulling in is therefore immediate, and lowering
  // unrolls from nothing even if the rope was already out.
  line->transform().setLocalScale(rs(0.0f));
  if (!value) return;
  Handle<Player> self(this);
  // For a length of 2 the rope drops to 2.05 in 0.3 s, then springs back to 2 in 0.25 s.
  tweens.Scale(*line, rs(defRopeHeight + kRopeOvershoot), kRopeDropSeconds)
      .SetEase(Ease::OutQuad)
      .OnComplete([self] {
        Player* player = self.get();
        GameObject* again = player != nullptr ? player->rope.get() : nullptr;
        if (again == nullptr) return;
        player->engine()
            .tweens()
            .Scale(*again, player->rs(player->defRopeHeight), kRopeSpringSeconds)
            .SetEase(Ease::InQuad);
      });
}

void Player::CameraFollow(bool value) {
  FollowCamera* follow = cam.get();
  if (follow == nullptr) return;
  if (value) {
    follow->SetTarget(gameObject());
  } else {
    follow->ClearTarget();
  }
}

void Player::PlayInAllLayers(std::string_view animation) {
  Animator* controller = animator.get();
  if (controller == nullptr) return;
  // Starts at 1 to leave the base layer alone; a controller with a single layer plays nothing.
  for (int layer = 1; layer < controller->layerCount(); ++layer) controller->Play(animation, layer);
}

void Player::LoadPosition() {
  if (!land || !engine().hasStore()) return;
  const Store& store = engine().store();
  // One key stands for all three, because SavePosition writes them together. Without it the player
  // stays where the scene placed it.
  if (!store.HasKey(kPositionX)) return;
  transform().setPosition(
      {store.GetFloat(kPositionX), store.GetFloat(kPositionY), store.GetFloat(kPositionZ)});
}

void Player::SavePosition() {
  // Only sets values and does not commit; Application::Finish commits the store at the end of a
  // run.
  if (!land || disableSaves || !engine().hasStore()) return;
  const glm::vec3 p = transform().position();
  Store& store = engine().store();
  store.SetFloat(kPositionX, p.x);
  store.SetFloat(kPositionY, p.y);
  store.SetFloat(kPositionZ, p.z);
}

}  // namespace sushi
