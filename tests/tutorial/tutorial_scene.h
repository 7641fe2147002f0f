#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/game_camera.h"
#include "core/instance.h"
#include "core/interstitial_saves.h"
#include "core/return_struct.h"
#include "economy/money_manager.h"
#include "economy/payment_field.h"
#include "platform/engine.h"
#include "platform/nav/navigation_surface.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "support/land_scene_fixture.h"
#include "tutorial/money_goal.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_trigger.h"

namespace sushi::testing {

// The land scene of the tutorial, on the shared land fixture's store that outlives each run (a
// second Launch is a restart): the hub, the game instance, the balance, a floor, the player at the
// origin with its arrow, three payment fields ("Field A" at (5, 0, 0) costing 100, "Field B" at (0,
// 0, 5) costing 200, "Field C" at (-5, 0, 0) costing 300), a bare "Zone" at (0, 0, -5) for a step
// that is no field (its reports made by hand, as a zone makes them when it fires), the money goal
// banner on a screen canvas, and, when `withTutorial`, the tutorial with one step per field
// (targets, costs, texts and focus from `steps`), its hint box, arrows and camera. With
// `backFromDive` the player starts as it comes back from a dive: without control, which it gets
// back once it has jumped ashore. Trace events are recorded.
class TutorialScene : public LandSceneFixture {
 protected:
  // One entry of the tutorial; its index in `steps` is the step number that the goal keys and the
  // trace events use.
  struct Step {
    std::string target;
    int cost = 0;
    std::string text;
    bool focus = true;
  };
  struct Event {
    std::string name;
    std::string fields;
  };

  TutorialScene() {
    instanceTemplate.build = [this](GameObject& root) {
      root.AddComponent<InterstitialSaves>();
      Instance& instance = root.AddComponent<Instance>();
      // The dive record the dive zone leaves: in the water, off the origin.
      if (backFromDive) instance.returnStruct = ReturnStruct({0, 0, -3}, {});
    };
  }

  // Steps until the game clock reaches `time`, the frame at that time included.
  void StepUntil(double time) {
    while (run->clock().NextFrameTime(Engine::kFixedStep) <= time + 1e-9) run->Step();
  }

  MoneyGoal& Banner() const { return *MoneyGoal::Instance; }
  TutorialManager& Tutorial() const { return *TutorialManager::Instance; }
  GameObject& Object(const std::string& name) const {
    for (const auto& object : run->objects()) {
      if (object->name() == name && !object->IsDestroyQueued()) return *object;
    }
    ADD_FAILURE() << "no object " << name;
    return *run->objects().front();
  }

  static bool IsShown(const GameObject& object) {
    // Hidden means a scale of exactly zero on all three axes; the banner's (1, 1, 0) therefore
    // counts as shown.
    return object.transform().localScale() != glm::vec3(0.0f);
  }
  bool BannerShown() const { return IsShown(Object("Banner")); }
  bool ArrowShown() const { return IsShown(Object("Guide Arrow")); }
  bool PlayerGuideShown() const { return IsShown(Object("Player Guide")); }
  bool HintShown() const { return IsShown(Object("Hint Box")); }
  const std::string& HintText() const { return Object("Hint Text").GetComponent<UiText>()->text; }
  const std::string& BannerText() const {
    return Object("Banner Text").GetComponent<UiText>()->text;
  }
  glm::vec3 ArrowPosition() const { return Object("Guide Arrow").transform().position(); }
  glm::vec3 Spot() const { return Object("Camera Spot").transform().position(); }

  std::vector<std::string> EventLines(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const Event& event : events) {
      // rfind from position 0 matches only at the start of the name: "goal." picks up goal.set and
      // goal.done, each returned as its name, a space and its JSON fields.
      if (event.name.rfind(prefix, 0) == 0) lines.push_back(event.name + " " + event.fields);
    }
    return lines;
  }

  bool withTutorial = true;
  bool backFromDive = false;
  std::vector<Step> steps = {{"Field A", 0, "Buy the counter", true},
                             {"Field B", 0, "Buy the table", true},
                             {"Field C", 0, "Buy the kitchen", true}};
  // A hint trigger the designer put on `on`, pointing at `target` (none when `on` is empty).
  struct Hint {
    std::string on;
    std::string target;
    std::string text;
    bool focus = true;
  } hint;
  std::vector<Event> events;

 private:
  // A new run starts with no game instance and no events.
  void Listen(Engine& e) override {
    Instance::Singleton.reset();
    events.clear();
    e.events().SetSink(
        [this](std::string_view name, GameEvents::Fields fields) {
          events.push_back({std::string(name), fields.dump()});
        },
        nullptr);
  }

  void BuildLand(Engine& e) override {
    BuildHub(e);
    e.CreateObject("money").AddComponent<MoneyManager>();
    e.CreateObject("floor").AddComponent<NavigationSurface>().SetFloor({{-20, -20, 20, 20}}, 0.4f);
    // The tutorial's payments are made by hand: the player has no purchaser.
    GameObject& player = BuildPlayer(e, {0, 0, 0}, 0.4f, false).player->gameObject();
    AddField(e, "Field A", {5, 0, 0}, 100, 1, glm::vec2(1.0f));
    AddField(e, "Field B", {0, 0, 5}, 200, 2, glm::vec2(1.0f));
    AddField(e, "Field C", {-5, 0, 0}, 300, 3, glm::vec2(1.0f));
    e.CreateObject("Zone").transform().setPosition({0, 0, -5});
    GameObject& screen = e.CreateObject("screen");
    screen.AddComponent<Canvas>();
    BuildBanner(e, screen);
    if (!hint.on.empty()) BuildHint(e);
    if (withTutorial) BuildTutorial(e, screen, player);
  }

  // Searches the engine passed in and, unlike Object, gives an empty handle on a miss.
  static Handle<GameObject> Named(Engine& e, const std::string& name) {
    for (const auto& object : e.objects()) {
      if (object->name() == name) return Handle<GameObject>(*object);
    }
    ADD_FAILURE() << "no object " << name;
    return {};
  }

  void BuildHint(Engine& e) {
    TutorialTrigger& trigger = Named(e, hint.on)->AddComponent<TutorialTrigger>();
    trigger.hasContent = true;
    trigger._content.targetObject = Named(e, hint.target);
    trigger._content.context = hint.text;
    trigger._content.focus = hint.focus;
  }

  void BuildBanner(Engine& e, GameObject& screen) {
    GameObject& banner = e.CreateObject("Banner", &screen);
    // The goal component sits on an object of its own and reaches the banner through handles, so
    // the scale that tests read is that of "Banner", not of "money goal".
    MoneyGoal& goal = e.CreateObject("money goal").AddComponent<MoneyGoal>();
    goal.interfaceParent = Handle<UiRect>(banner.AddComponent<UiRect>());
    GameObject& label = e.CreateObject("Banner Text", &banner);
    label.AddComponent<UiRect>();
    goal.textInterface = Handle<UiText>(label.AddComponent<UiText>());
    // The scene starts with the banner hidden.
    banner.transform().setLocalScale(glm::vec3(0.0f));
  }

  void BuildTutorial(Engine& e, GameObject& screen, GameObject& player) {
    GameObject& box = e.CreateObject("Hint Box", &screen);
    UiRect& hintBox = box.AddComponent<UiRect>();
    GameObject& text = e.CreateObject("Hint Text", &box);
    text.AddComponent<UiRect>();
    text.AddComponent<UiText>();
    GameObject& arrow = e.CreateObject("Guide Arrow");
    GameObject& guide = e.CreateObject("Player Guide", &player);
    // This position is relative to the player, so the arrow keeps two units above it wherever it
    // walks, while "Guide Arrow" has no parent and stands in the world.
    guide.transform().setLocalPosition({0.0f, 2.0f, 0.0f});
    GameObject& cameraObject = e.CreateObject("Game Camera");
    GameCamera& camera = cameraObject.AddComponent<GameCamera>();
    // Spot() reads this object, so its position tells a test where the camera was sent.
    camera.spot = Handle<GameObject>(e.CreateObject("Camera Spot"));

    TutorialManager& tutorial = e.CreateObject("tutorial").AddComponent<TutorialManager>();
    tutorial.guideUI = Handle<UiRect>(hintBox);
    tutorial.guideArrow = Handle<GameObject>(arrow);
    tutorial.playerGuide = Handle<GameObject>(guide);
    tutorial.gameCamera = Handle<GameCamera>(camera);
    // The order of `steps` is kept, as the manager's step numbers are indices into contentOrder.
    for (const Step& step : steps) {
      TutorialManager::TutorialContent content;
      content.targetObject = Named(e, step.target);
      content.cost = step.cost;
      content.context = step.text;
      content.focus = step.focus;
      tutorial.contentOrder.push_back(content);
    }
  }
};

}  // namespace sushi::testing
