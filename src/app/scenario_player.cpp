#include "app/scenario_player.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "actors/movement.h"
#include "actors/player.h"
#include "app/recording_format.h"
#include "app/trace.h"
#include "content/level_data.h"
#include "core/instance.h"
#include "platform/engine.h"
#include "platform/nav/navigation_surface.h"
#include "platform/scenes.h"

namespace sushi {

namespace {

// The movement walks while its smoothed stick is longer than this (see Movement).
constexpr float kWalkThreshold = 0.1f;
// Path points nearer than this are behind the player already.
constexpr float kPassedPoint = 0.05f;
// A coast is predicted for at most this many frames.
constexpr int kMostCoastFrames = 600;

// The running scene of each layout scene.
const char* SceneOf(const std::string& layoutScene) {
  return layoutScene == "water" ? "Water" : "Game";
}

float Flat(glm::vec3 v) {
  return std::sqrt(v.x * v.x + v.z * v.z);
}

// How far the player still walks when the stick lets go now: the movement's smoothed stick
// shrinks toward zero each frame, and the player walks at its length until it falls below the
// threshold.
float CoastDistance(const Player& player, float dt) {
  const Movement* movement = player.movement.get();
  if (movement == nullptr) return 0.0f;
  const float t = std::clamp(dt * player.movementPreference.lerp, 0.0f, 1.0f);
  float length = Flat(movement->lerped);
  float distance = 0.0f;
  for (int i = 0; i < kMostCoastFrames; ++i) {
    length *= 1.0f - t;
    if (length <= kWalkThreshold) break;
    distance += length * player.movementPreference.speed * dt;
  }
  return distance;
}

}  // namespace

ScenarioPlayer::ScenarioPlayer(const Scenario& scenario, PressControl press, const LevelData* level)
    : scenario_(scenario), press_(std::move(press)), level_(level) {}

void ScenarioPlayer::Attach(Engine& engine) {
  // The engine goes before this player does, so the handler never outlives it.
  engine.onFrameStarted.Subscribe([this, &engine] { StartFrame(engine); });
  engine.scenes().onActivated.Subscribe([this](const std::string& scene) {
    if (scene == "Game") FillHold();
  });
}

void ScenarioPlayer::FillHold() {
  if (holdFilled_ || level_ == nullptr) return;
  holdFilled_ = true;
  Instance* instance = Instance::Singleton.get();
  if (instance == nullptr || scenario_.hold.empty()) return;
  // Before any first frame: the backpack, the fish counter and the stations read it from there.
  instance->fishList.clear();
  for (const std::string& name : scenario_.hold) {
    if (const FishObject* fish = level_->kinds.FindFish(name)) instance->fishList.push_back(fish);
  }
}

void ScenarioPlayer::StartFrame(Engine& engine) {
  const double frameTime = engine.clock().time();
  const double shownTime = Trace::ShownTime(frameTime);
  while (next_ < scenario_.input.size() && scenario_.input[next_].at <= shownTime) {
    const Scenario::InputEntry& entry = scenario_.input[next_++];
    if (entry.stick) {
      walk_.reset();  // the stick is the scenario's again
      engine.input().SetStickOverride(true, *entry.stick);
      continue;
    }
    if (!entry.walkTo.empty()) {
      StartWalk(engine, entry.walkTo, frameTime);
      continue;
    }
    Press(engine, entry.press, fmt::format("{}s", entry.at));
  }
  PlayFrame(engine);
  if (walk_) SteerWalk(engine, frameTime);
}

void ScenarioPlayer::PlayFrame(Engine& engine) {
  const std::int64_t frame = engine.clock().frameCount();
  const std::vector<Scenario::FrameInput>& frames = scenario_.frames;
  while (nextFrame_ < frames.size() && frames[nextFrame_].frame < frame) ++nextFrame_;
  if (nextFrame_ == frames.size() || frames[nextFrame_].frame != frame) return;
  const Scenario::FrameInput& fed = frames[nextFrame_++];
  Input& input = engine.input();
  if (fed.screen) input.SetScreenSize(*fed.screen);
  for (const Scenario::PointerInput& pointer : fed.pointers) {
    input.PushPointer({pointer.type, pointer.id,
                       RecordingFormat::ToWindow(pointer.reference, input.screenSize())});
  }
  for (const auto& [key, isDown] : fed.keys) input.SetKey(key, isDown);
  for (const std::string& name : fed.presses) {
    Press(engine, name, fmt::format("frame {}", frame));
  }
}

void ScenarioPlayer::Press(Engine& engine, const std::string& name, const std::string& when) {
  if (press_ && press_(engine, name)) return;
  engine.log().LogError(
      fmt::format("Scenario press at {}: no control named \"{}\" can be pressed now (none has "
                  "that name, or each that has it is hidden, disabled or not interactable)",
                  when, name));
}

// Walking to a station ------------------------------------------------------------------------

void ScenarioPlayer::StartWalk(Engine& engine, const std::string& name, double frameTime) {
  walk_ = Walk{name, frameTime};
  if (level_ == nullptr || level_->layout.Find(name) == nullptr) EndWalk(engine, "walk.failed");
}

void ScenarioPlayer::EndWalk(Engine& engine, const char* ev) {
  engine.input().SetStickOverride(true, glm::vec2(0.0f));
  GameEvents& events = engine.events();
  if (events.IsOn()) events.Emit(ev, {{"name", walk_->name}});
  walk_.reset();
}

void ScenarioPlayer::SteerWalk(Engine& engine, double frameTime) {
  if (frameTime - walk_->startTime > kWalkSeconds) {
    EndWalk(engine, "walk.failed");
    return;
  }
  const LayoutEntry* station = level_->layout.Find(walk_->name);
  if (engine.scenes().activeName() != SceneOf(station->scene)) {
    EndWalk(engine, "walk.failed");
    return;
  }
  const Player* player = engine.FindObjectOfType<Player>();
  if (player == nullptr) return;
  const glm::vec3 spot = station->position;
  const glm::vec3 at = player->transform().position();
  if (Flat(spot - at) <= kArrivedDistance && !player->move) {
    EndWalk(engine, "walk.arrived");
    return;
  }
  bool unreachable = false;
  const std::optional<glm::vec2> stick = Steer(engine, *player, spot, unreachable);
  if (unreachable) {
    EndWalk(engine, "walk.failed");
    return;
  }
  engine.input().SetStickOverride(true, stick.value_or(glm::vec2(0.0f)));
}

std::optional<glm::vec2> ScenarioPlayer::Steer(Engine& engine, const Player& player, glm::vec3 spot,
                                               bool& unreachable) const {
  const NavigationSurface* surface = NavigationSurface::Find(engine);
  const NavGeometry* geometry = surface != nullptr ? surface->surface() : nullptr;
  if (geometry == nullptr) {
    unreachable = true;
    return std::nullopt;
  }
  const glm::vec3 at = player.transform().position();
  const std::vector<glm::vec3> path =
      geometry->FindPath({at.x, 0.0f, at.z}, {spot.x, 0.0f, spot.z});
  if (path.empty() || Flat(path.back() - spot) > kArrivedDistance) {
    unreachable = true;
    return std::nullopt;
  }
  // The rest of the path, and the first point of it still ahead.
  float remaining = 0.0f;
  glm::vec3 from{at.x, 0.0f, at.z};
  std::optional<glm::vec3> ahead;
  for (const glm::vec3& point : path) {
    remaining += Flat(point - from);
    from = point;
    if (!ahead && Flat(point - at) > kPassedPoint) ahead = point;
  }
  const float dt = engine.clock().deltaTime() > 0.0 ? static_cast<float>(engine.clock().deltaTime())
                                                    : static_cast<float>(Engine::kFixedStep);
  if (!ahead || remaining <= CoastDistance(player, dt)) return std::nullopt;
  // The stick's axes are the world directions of the player's `direction` reference.
  glm::vec3 toward = *ahead - at;
  toward.y = 0.0f;
  const GameObject* axes = player.direction.get();
  glm::vec3 right = axes != nullptr ? axes->transform().right() : glm::vec3(1, 0, 0);
  glm::vec3 forward = axes != nullptr ? axes->transform().forward() : glm::vec3(0, 0, 1);
  right.y = 0.0f;
  forward.y = 0.0f;
  glm::vec2 stick{glm::dot(toward, right), glm::dot(toward, forward)};
  const float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
  if (length <= 0.0f) return std::nullopt;
  stick /= length;
  return glm::clamp(stick, glm::vec2(-1.0f), glm::vec2(1.0f));
}

}  // namespace sushi
