#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/game_manager.h"
#include "core/instance.h"
#include "economy/money_manager.h"
#include "fishing/fish_counter.h"
#include "platform/recording_publisher.h"
#include "platform/store/memory_store.h"
#include "platform/ui/refusal_flash.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "support/engine_fixture.h"
#include "upgrades/card.h"
#include "upgrades/custom_button.h"
#include "upgrades/upgrade_manager.h"

namespace sushi::testing {

// The land scene's upgrades side: the game instance (five levels of each kind; speed 4 to 8,
// capacity 5 to 25), the hub with its upgrades panel, the balance, the fish counter, and the
// panel's three cards built as the level designer would, each pressable by its control name. The
// dive card needs speed level 2 for its first level. Prices: speed 100 to 600, capacity 50 to 300,
// dive 200 to 1200. Store, publisher, log lines and trace events are recorded.
class UpgradesScene : public EngineTest {
 protected:
  struct Event {
    std::string name;
    GameEvents::Fields fields;
  };

  UpgradesScene() {
    engine.SetStore(&store);
    engine.SetPublisher(&publisher);
    engine.log().SetListener(
        [this](DebugLog::Kind, std::string_view text) { messages.emplace_back(text); });
    engine.events().SetSink(
        [this](std::string_view name, GameEvents::Fields fields) {
          events.push_back({std::string(name), std::move(fields)});
        },
        nullptr);
  }

  // Builds the scene with the levels and balance given so far in the store, then runs the first
  // frame.
  void Launch() {
    Build();
    engine.Step();
  }

  void Build() {
    Instance& created = engine.CreateObject("instance").AddComponent<Instance>();
    created._catcher._speed = {4.0f, 8.0f};
    created._catcher._capacity = {5, 25};
    created._catcher.upgrades.speedMax = 5;
    created._catcher.upgrades.capacityMax = 5;
    created._catcher.upgrades.diveMax = 5;
    instance = &created;
    {
      Engine::BuildScope scope(engine);
      hub = &engine.CreateObject("hub").AddComponent<GameManager>();
      GameObject& panelObject = engine.CreateObject("upgrades");
      panel = &panelObject.AddComponent<UiGroup>();
      hub->upgradesUI = Handle<UiGroup>(*panel);
      balance = &engine.CreateObject("money").AddComponent<MoneyManager>();
      GameObject& counterObject = engine.CreateObject("counter");
      counter = &counterObject.AddComponent<FishCounter>();
      counter->capacityText =
          Handle<UiText>(engine.CreateObject("capacity", &counterObject).AddComponent<UiText>());

      manager = &panelObject.AddComponent<UpgradeManager>();
      manager->speedCost = {100, 600};
      manager->capacityCost = {50, 300};
      manager->diveCost = {200, 1200};
      speed = &BuildCard(panelObject, "Speed", UpgradeManager::kSpeedControl);
      capacity = &BuildCard(panelObject, "Capacity", UpgradeManager::kCapacityControl);
      dive = &BuildCard(panelObject, "Dive", UpgradeManager::kDiveControl);
      manager->speed = Handle<Card>(*speed);
      manager->capacity = Handle<Card>(*capacity);
      manager->dive = Handle<Card>(*dive);
      // Levels 0 and 1 of the dive card need speed levels 2 and 3; the third list is never read.
      dive->levelRequirements = {RequirementList{{{Handle<Card>(*speed), 2}}},
                                 RequirementList{{{Handle<Card>(*speed), 3}}},
                                 RequirementList{{{Handle<Card>(*speed), 99}}}};
    }
  }

  Card& BuildCard(GameObject& parent, const std::string& name, const char* control) {
    GameObject& object = engine.CreateObject(name, &parent);
    object.AddComponent<UiRect>();
    UiButton& button = object.AddComponent<UiButton>();
    button.controlName = control;
    CustomButton& effect = object.AddComponent<CustomButton>();
    Card& card = object.AddComponent<Card>();
    card._button = Handle<UiButton>(button);
    card._customButton = Handle<CustomButton>(effect);
    UiText& level = engine.CreateObject(name + " Level", &object).AddComponent<UiText>();
    level.text = "built";
    UiText& cost = engine.CreateObject(name + " Cost", &object).AddComponent<UiText>();
    cost.text = "built";
    card._level = Handle<UiText>(level);
    card._cost = Handle<UiText>(cost);
    card.lockGroup =
        Handle<UiGroup>(engine.CreateObject(name + " Lock", &object).AddComponent<UiGroup>());
    card.lockGroup->setAlpha(0.5f);
    card.title = name;
    card._price =
        Handle<UiImage>(engine.CreateObject(name + " Price", &object).AddComponent<UiImage>());
    card._lockHint =
        Handle<UiText>(engine.CreateObject(name + " Lock Hint", &object).AddComponent<UiText>());
    card._reason =
        Handle<UiText>(engine.CreateObject(name + " Reason", &object).AddComponent<UiText>());
    RefusalFlash& flash = object.AddComponent<RefusalFlash>();
    flash.rect = Handle<UiRect>(*object.GetComponent<UiRect>());
    flash.image = card._price;
    card.flash = Handle<RefusalFlash>(flash);
    return card;
  }

  // Opens the panel and lets its fade and the cards' lock fades end.
  void Open() {
    hub->OpenUpgrades();
    StepSeconds(0.25);
  }
  bool Press(const char* control) { return ClickControl(engine, control); }

  static std::string Texts(const Card& card) { return card._level->text + " " + card._cost->text; }
  std::vector<Event> EventsNamed(const std::string& name) const {
    std::vector<Event> found;
    for (const Event& event : events) {
      if (event.name == name) found.push_back(event);
    }
    return found;
  }

  MemoryStore store;
  RecordingPublisher publisher;
  std::vector<std::string> messages;
  std::vector<Event> events;
  Instance* instance = nullptr;
  GameManager* hub = nullptr;
  UiGroup* panel = nullptr;
  MoneyManager* balance = nullptr;
  FishCounter* counter = nullptr;
  UpgradeManager* manager = nullptr;
  Card* speed = nullptr;
  Card* capacity = nullptr;
  Card* dive = nullptr;
};

}  // namespace sushi::testing
