/*
 * Feeds a scenario into the engine at the start of each frame. Two cursors, one over the timeline
 * and one over the numbered frames, only move forward, so an entry plays at most once; this relies
 * on both lists being sorted. A walk is state carried between frames: a timeline entry starts it,
 * and later frames steer it until it arrives, fails, or a stick entry or another walk replaces it.
 * Attach must be called for any of this to run.
 */
#include "app/scenario_player.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "actors/player.h"
#include "app/recording_format.h"
#include "app/stick_steering.h"
#include "app/trace.h"
#include "content/level_data.h"
#include "core/instance.h"
#include "platform/engine.h"
#include "platform/scenes.h"

namespace sushi {

namespace {

// The running scene of each layout scene.
const char* SceneOf(const std::string& layoutScene) {
  return layoutScene == "water" ? "Water" : "Game";
}

}  // namespace

// Only a reference to the scenario is kept, so it must outlive this object.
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
  // Without a level the flag stays unset, so a later "Game" activation can still fill the hold.
  if (holdFilled_ || level_ == nullptr) return;
  holdFilled_ = true;
  Instance* instance = Instance::Singleton.get();
  if (instance == nullptr || scenario_.hold.empty()) return;
  // Before any first frame: the backpack, the fish counter and the stations read it from there.
  instance->fishList.clear();
  for (const std::string& name : scenario_.hold) {
    // A name the level does not know is skipped; the rest keep their order, oldest first.
    if (const FishObject* fish = level_->kinds.FindFish(name)) instance->fishList.push_back(fish);
  }
}

void ScenarioPlayer::StartFrame(Engine& engine) {
  const double frameTime = engine.clock().time();
  const double shownTime = Trace::ShownTime(frameTime);
  // Several entries may fall due in one frame and play in list order. A clock at 0.4999999 rounds
  // to 0.5 and so reaches an entry at 0.5.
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
    if (!entry.level.empty()) {
      if (swap_) swap_(entry.level);
      continue;
    }
    Press(engine, entry.press, fmt::format("{}s", entry.at));
  }
  PlayFrame(engine);
  // Steering comes last, so a walk begun by this frame's timeline already moves the stick in this
  // frame.
  if (walk_) SteerWalk(engine, frameTime);
}

void ScenarioPlayer::PlayFrame(Engine& engine) {
  const std::int64_t frame = engine.clock().frameCount();
  const std::vector<Scenario::FrameInput>& frames = scenario_.frames;
  while (nextFrame_ < frames.size() && frames[nextFrame_].frame < frame) ++nextFrame_;
  // An entry for a later frame stays under the cursor until the clock reaches its number.
  if (nextFrame_ == frames.size() || frames[nextFrame_].frame != frame) return;
  const Scenario::FrameInput& fed = frames[nextFrame_++];
  Input& input = engine.input();
  // Set before the pointers, whose conversion below reads the screen size back from the input.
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
  // Set before the lookup because EndWalk reads the name from it.
  walk_ = Walk{name, frameTime};
  if (level_ == nullptr || level_->layout.Find(name) == nullptr) EndWalk(engine, "walk.failed");
}

void ScenarioPlayer::EndWalk(Engine& engine, const char* ev) {
  // The override stays on at zero, which holds the stick centred.
  engine.input().SetStickOverride(true, glm::vec2(0.0f));
  GameEvents& events = engine.events();
  if (events.IsOn()) events.Emit(ev, {{"name", walk_->name}});
  walk_.reset();
}

void ScenarioPlayer::SteerWalk(Engine& engine, double frameTime) {
  // Exactly 30 seconds still passes: a walk begun at 12.0 fails on the first frame past 42.0.
  if (frameTime - walk_->startTime > kWalkSeconds) {
    EndWalk(engine, "walk.failed");
    return;
  }
  // A level swapped in meanwhile may lack the station.
  const LayoutEntry* station = level_->layout.Find(walk_->name);
  if (station == nullptr || engine.scenes().activeName() != SceneOf(station->scene)) {
    EndWalk(engine, "walk.failed");
    return;
  }
  const Player* player = engine.FindObjectOfType<Player>();
  // The walk stays pending without a player, until one appears or the time runs out.
  if (player == nullptr) return;
  const glm::vec3 spot = station->position;
  const glm::vec3 at = player->transform().position();
  // Being near is not enough: a player still coasting through the spot has not arrived.
  if (StickSteering::Flat(spot - at) <= kArrivedDistance && !player->move) {
    EndWalk(engine, "walk.arrived");
    return;
  }
  const StickSteering::Result steer = StickSteering::Toward(engine, *player, spot);
  if (steer.unreachable) {
    EndWalk(engine, "walk.failed");
    return;
  }
  // No stick means let go: zero is fed while the player coasts, and a later frame's check above
  // ends the walk.
  engine.input().SetStickOverride(true, steer.stick.value_or(glm::vec2(0.0f)));
}

}  // namespace sushi
