#include "content/scenes/tutorial_content.h"

#include "actors/game_camera.h"
#include "content/level_data.h"
#include "content/looks/ui_builder.h"
#include "core/instance.h"
#include "platform/engine.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "tutorial/money_goal.h"
#include "tutorial/tutorial_bob.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_trigger.h"
#include "tutorial/upgrades_tip.h"
#include "upgrades/card.h"
#include "upgrades/catcher_upgrades.h"
#include "upgrades/upgrade_manager.h"

namespace sushi {

namespace {

// The banner and the hint box, dark like the other boxes of the screen.
const glm::vec4 kBoxColor{0.16f, 0.12f, 0.1f, 0.85f};
const glm::vec4 kCoinColor{1.0f, 0.8f, 0.2f, 1.0f};
// A step's text reads at a glance in one line of this size: a few words, some 35 letters at most.
constexpr float kHintFontSize = 56.0f;
constexpr float kHintTextWidth = 920.0f;
// The hint box, in reference pixels from the bottom middle of the screen.
constexpr float kHintBoxY = 310.0f;
constexpr glm::vec2 kHintBoxSize{960.0f, 140.0f};
// The money goal banner stands on the hint box with this gap between them.
constexpr glm::vec2 kBannerSize{560.0f, 130.0f};
constexpr float kBannerGap = 20.0f;

// The object a layout entry built carries the entry's name; kinds that build none by that name
// (an obstacle, a spawn point) get an empty marker where the entry stands.
GameObject& EntryObject(Engine& engine, const Layout& layout, const std::string& name) {
  for (const auto& object : engine.objects()) {
    if (object->name() == name && object->transform().parent() == nullptr &&
        !object->IsDestroyQueued()) {
      return *object;
    }
  }
  GameObject& marker = engine.CreateObject(name);
  if (const LayoutEntry* entry = layout.Find(name)) marker.transform().setPosition(entry->position);
  return marker;
}

TutorialManager::TutorialContent Content(Engine& engine, const Layout& layout,
                                         const TutorialStepSettings& step) {
  TutorialManager::TutorialContent content;
  content.targetObject = Handle<GameObject>(EntryObject(engine, layout, step.target));
  content.focus = step.focus;
  content.cost = step.cost;
  content.context = step.text;
  return content;
}

UiRect& BuildHintBox(GameObject& canvas) {
  // Low on the screen, between the floor in front of the player and the stick's hint: the counter
  // and its customers stand at the far side of the room, at the top, and a step's target lies
  // around the player, in the middle, where the camera's flight centres it too. Dark, so that it
  // does not read as one more price lying on the floor.
  UiRect& box = ui::Rect(canvas, kHintBoxName, {0.5f, 0.0f}, {0, kHintBoxY}, kHintBoxSize);
  ui::Image(box, kBoxColor).isRaycastTarget = false;
  UiText& text = ui::Text(ui::Rect(box.gameObject(), kHintTextName, {0.5f, 0.5f}, {0, 0},
                                   {kHintTextWidth, kHintBoxSize.y}),
                          "", kHintFontSize, ui::kWhiteInk);
  text.horizontalAlign = UiText::HorizontalAlign::Center;
  return box;
}

// The upgrades button stands in the top right corner (see the hub), the sound button under it;
// the tip's arrow points at the button from its left, its text under the arrow, clear of both.
constexpr glm::vec2 kTipArrowPosition{-272.0f, -130.0f};
constexpr glm::vec2 kTipArrowSize{96.0f, 96.0f};
constexpr glm::vec2 kTipTextPosition{-420.0f, -250.0f};
constexpr glm::vec2 kTipTextSize{390.0f, 96.0f};
constexpr float kTipFontSize = 40.0f;
const glm::vec4 kTipArrowColor{1.0f, 0.78f, 0.16f, 1.0f};

// The cheapest card below its last level whose lock is open, as the catcher stands now; -1 when
// there is none. The cards hold their own values only once the panel has refreshed them, so
// their prices come from the catcher and the panel's cost pairs.
int CheapestCard(const UpgradeManager& panel) {
  const Instance* instance = Instance::Singleton.get();
  if (instance == nullptr) return -1;
  const CatcherUpgrades& levels = instance->catcher().upgrades;
  struct Offer {
    const Card* card;
    int level;
    int max;
    int price;
  };
  const Offer offers[] = {
      {panel.speed.get(), levels.speedLevel, levels.speedMax,
       UpgradeManager::get(panel.speedCost, levels.speed())},
      {panel.capacity.get(), levels.capacityLevel, levels.capacityMax,
       UpgradeManager::get(panel.capacityCost, levels.capacity())},
      {panel.dive.get(), levels.diveLevel, levels.diveMax,
       UpgradeManager::get(panel.diveCost, levels.dive())},
  };
  int cheapest = -1;
  for (const Offer& offer : offers) {
    if (offer.card == nullptr || offer.level < 0 || offer.level + 1 >= offer.max) continue;
    const auto index = static_cast<std::size_t>(offer.level);
    const auto& locks = offer.card->levelRequirements;
    if (index + 1 < locks.size() && !locks[index].done()) continue;
    if (cheapest < 0 || offer.price < cheapest) cheapest = offer.price;
  }
  return cheapest;
}

void BuildUpgradesTip(Engine& engine, GameObject& canvas, const UpgradesTipSettings& data) {
  UpgradeManager* panel = engine.FindObjectOfType<UpgradeManager>();
  if (!data.isOn || panel == nullptr) return;
  UiRect& tip = ui::Rect(canvas, kUpgradesTipName, {1.0f, 1.0f}, {0, 0}, {0, 0});
  UiRect& arrow = ui::Rect(tip.gameObject(), "Upgrades Tip Arrow", {1.0f, 1.0f}, kTipArrowPosition,
                           kTipArrowSize);
  // The icon points up; turned a quarter to the right, at the button.
  arrow.transform().setLocalEulerAngles({0, 0, -90});
  ui::Image(arrow, kTipArrowColor, "arrow").isRaycastTarget = false;
  UiRect& box = ui::Rect(tip.gameObject(), kUpgradesTipTextName, {1.0f, 1.0f}, kTipTextPosition,
                         kTipTextSize);
  ui::Image(box, kBoxColor).isRaycastTarget = false;
  UiText& text = ui::Text(ui::Rect(box.gameObject(), "Upgrades Tip Label", {0.5f, 0.5f}, {0, 0},
                                   kTipTextSize - glm::vec2(20.0f, 0.0f)),
                          data.text, kTipFontSize, ui::kWhiteInk);
  text.horizontalAlign = UiText::HorizontalAlign::Center;
  UpgradesTip& component = tip.gameObject().AddComponent<UpgradesTip>();
  component.pointer = Handle<GameObject>(tip.gameObject());
  component.afterStep = data.afterStep;
  Handle<UpgradeManager> cards(*panel);
  component.cheapestPrice = [cards] {
    const UpgradeManager* shown = cards.get();
    return shown != nullptr ? CheapestCard(*shown) : -1;
  };
}

GameObject& BuildGuideArrow(Engine& engine, const Model& model) {
  GameObject& arrow = engine.CreateObject(kGuideArrowName);
  GameObject& bobbing = engine.CreateObject("Guide Arrow Model", &arrow);
  BuildModel(bobbing, model);
  bobbing.AddComponent<TutorialBob>();
  return arrow;
}

}  // namespace

MoneyGoal& BuildMoneyGoal(GameObject& canvas) {
  // Low, right above the hint box: the tutorial's two boxes read together, both clear of the
  // balance, the fish counter and the star at the top and of the counter and its customers at the
  // far side of the room; when a goal follows a step, the box the player just read is where the
  // banner appears.
  const float bannerY = kHintBoxY + kHintBoxSize.y * 0.5f + kBannerGap + kBannerSize.y * 0.5f;
  UiRect& banner = ui::Rect(canvas, kBannerName, {0.5f, 0.0f}, {0, bannerY}, kBannerSize);
  ui::Image(banner, kBoxColor).isRaycastTarget = false;
  ui::Image(
      ui::Rect(banner.gameObject(), "Money Goal Coin", {0.0f, 0.5f}, {75, 0}, glm::vec2(90.0f)),
      kCoinColor, "coin")
      .isRaycastTarget = false;
  UiText& text =
      ui::Text(ui::Rect(banner.gameObject(), kBannerTextName, {0.5f, 0.5f}, {50, 0}, {420, 120}),
               "", 64.0f, ui::kWhiteInk);
  MoneyGoal& goal = banner.gameObject().AddComponent<MoneyGoal>();
  goal.interfaceParent = Handle<UiRect>(banner);
  goal.textInterface = Handle<UiText>(text);
  // Hidden until a goal starts.
  banner.transform().setLocalScale(glm::vec3(0.0f));
  return goal;
}

TutorialManager& BuildTutorial(Engine& engine, const LevelData& level, GameObject& canvas,
                               GameObject& player) {
  const TutorialSettings& data = level.tutorial;
  const Layout& layout = level.layout;
  UiRect& hintBox = BuildHintBox(canvas);
  GameObject& arrow = BuildGuideArrow(engine, data.guideArrow);
  GameObject& guide = engine.CreateObject(kPlayerGuideName, &player);
  BuildModel(guide, data.playerArrow);

  for (const TutorialHintSettings& hint : data.hints) {
    TutorialTrigger& trigger = EntryObject(engine, layout, hint.on).AddComponent<TutorialTrigger>();
    trigger.hasContent = true;
    trigger._content = Content(engine, layout, hint.step);
  }

  // Before the tutorial: a step shown as it wakes never waits behind the tip.
  BuildUpgradesTip(engine, canvas, data.upgradesTip);
  TutorialManager& tutorial = engine.CreateObject("Tutorial").AddComponent<TutorialManager>();
  tutorial.guideUI = Handle<UiRect>(hintBox);
  tutorial.guideArrow = Handle<GameObject>(arrow);
  tutorial.playerGuide = Handle<GameObject>(guide);
  if (GameCamera* camera = engine.FindObjectOfType<GameCamera>()) {
    tutorial.gameCamera = Handle<GameCamera>(camera);
  }
  for (const TutorialStepSettings& step : data.steps) {
    tutorial.contentOrder.push_back(Content(engine, layout, step));
  }
  return tutorial;
}

}  // namespace sushi
