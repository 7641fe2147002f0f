#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "actors/movement.h"
#include "actors/player.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "core/interstitial_saves.h"
#include "core/pool_manager.h"
#include "core/save_instance.h"
#include "economy/money.h"
#include "economy/money_manager.h"
#include "economy/money_stack.h"
#include "economy/payment_field.h"
#include "economy/purchaser.h"
#include "platform/engine.h"
#include "platform/joystick.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/navigation_surface.h"
#include "platform/scenes.h"
#include "platform/store/memory_store.h"
#include "platform/trigger/trigger_volume.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace sushi::testing {

// The land scene of the money side, on a store that outlives each run (so a second run finds what
// the first saved): the hub, the game instance (kept across scene switches), the object pool, the
// balance with its label, a 40 by 40 floor, the player at the origin with its purchaser, a money
// pile at (4, 0, 0) with save id 7, and the payment fields listed in `fields` before the run
// starts. "Water" is an empty scene with its hub: a dive goes there and back.
class EconomyScene : public ::testing::Test {
 protected:
  struct FieldSetup {
    std::string name;
    glm::vec3 position{0.0f};
    int cost = 150;
    int saveId = 1;
    glm::vec2 size{2.0f, 2.0f};
    // Indices into `fields` of the tree parents.
    std::vector<int> treeParents;
    const Prefab* fish = nullptr;
    // The money pile is among the builds (a counter the field reveals).
    bool revealsPile = false;
  };

  static constexpr glm::vec3 kPilePosition{4.0f, 0.0f, 0.0f};
  static constexpr int kPileId = 7;

  ~EconomyScene() override { run.reset(); }

  // A new run on the same store: the last one's engine is gone first, with its game instance.
  Engine& Launch() {
    run.reset();
    run = std::make_unique<Engine>();
    run->log().SetEchoToStderr(false);
    run->log().SetListener([this](DebugLog::Kind kind, std::string_view text) {
      if (kind == DebugLog::Kind::Error) errors.emplace_back(text);
    });
    run->SetStore(&store);
    run->scenes().Register("Game", [this](Engine& e) { BuildLand(e); });
    run->scenes().Register("Water", [this](Engine& e) { BuildHub(e); });
    run->scenes().Load("Game");
    run->Step();
    return *run;
  }

  // The dive and the return: to "Water" and back, as the game instance switches scenes.
  void DiveAndReturn() {
    Instance::Singleton->Load("Water", 0.0);
    StepFrames(3);
    Instance::Singleton->Load("Game", 0.0);
    StepFrames(3);
  }

  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) run->Step();
  }
  void StepSeconds(double seconds) {
    StepFrames(static_cast<int>(std::llround(seconds / Engine::kFixedStep)));
  }
  double Now() const { return run->clock().time(); }

  void Stick(glm::vec2 value) { run->input().SetStickOverride(true, value); }
  // Walks the player straight to `target` on the ground and stands still there.
  void WalkTo(glm::vec3 target) {
    for (int frame = 0; frame < 600; ++frame) {
      const glm::vec3 to = target - ThePlayer().transform().position();
      const glm::vec2 flat{to.x, to.z};
      if (glm::length(flat) < 0.15f) break;
      Stick(glm::normalize(flat));
      run->Step();
    }
    StandStill();
  }
  void StandStill() {
    Stick({0.0f, 0.0f});
    for (int frame = 0; frame < 120 && ThePlayer().move; ++frame) run->Step();
  }

  Player& ThePlayer() const { return *run->FindObjectOfType<Player>(); }
  MoneyManager& Balance() const { return *GameManager::Singleton->money; }
  MoneyStack& Pile() const { return *run->FindObjectOfType<MoneyStack>(); }
  PaymentField& Field(const std::string& name) const {
    for (PaymentField* field : run->FindObjectsOfType<PaymentField>()) {
      if (field->gameObject().name() == name) return *field;
    }
    ADD_FAILURE() << "no field " << name;
    return *run->FindObjectOfType<PaymentField>();
  }
  int Bundles() const { return static_cast<int>(Pile().list.size()); }
  int StoredBundles() const { return Instance::Singleton->interstitialSave->GetMoney(kPileId); }

  MemoryStore store;
  std::vector<FieldSetup> fields;
  std::vector<std::string> errors;
  std::unique_ptr<Engine> run;

  // A note with a scale of its own, to see it reset on reuse.
  Prefab note{"note", [](GameObject& root) { root.transform().setLocalScale(glm::vec3(0.8f)); }};
  Prefab bundle{"bundle", [](GameObject& root) { root.AddComponent<Money>(); }};
  Prefab instanceTemplate{"instance", [](GameObject& root) {
                            root.AddComponent<InterstitialSaves>();
                            root.AddComponent<Instance>();
                          }};
  Prefab salmon{"salmon", [](GameObject&) {}};

 private:
  void BuildHub(Engine& e) {
    GameManager& hub = e.CreateObject("hub").AddComponent<GameManager>();
    hub.instance = &instanceTemplate;
  }

  void BuildLand(Engine& e) {
    BuildHub(e);
    e.CreateObject("pools").AddComponent<PoolManager>();
    BuildBalance(e);
    e.CreateObject("floor").AddComponent<NavigationSurface>().SetFloor({{-20, -20, 20, 20}}, 0.4f);
    BuildPlayer(e);
    BuildPile(e);
    std::vector<PaymentField*> made;
    for (const FieldSetup& setup : fields) made.push_back(&BuildField(e, setup));
    for (std::size_t i = 0; i < fields.size(); ++i) {
      for (int parent : fields[i].treeParents) made[i]->treeParents.emplace_back(made[parent]);
    }
  }

  void BuildBalance(Engine& e) {
    GameObject& screen = e.CreateObject("screen");
    screen.AddComponent<Canvas>();
    GameObject& label = e.CreateObject("Money Text", &screen);
    label.AddComponent<UiRect>();
    MoneyManager& balance = e.CreateObject("money").AddComponent<MoneyManager>();
    balance.moneyPrefab = &note;
    balance.moneyText = Handle<UiText>(label.AddComponent<UiText>());
  }

  void BuildPlayer(Engine& e) {
    Joystick& joystick = e.CreateObject("stick").AddComponent<Joystick>();
    GameObject& object = e.CreateObject("player");
    object.AddComponent<NavAgent>().radius = 0.4f;
    Movement& movement = object.AddComponent<Movement>();
    movement.joystick = Handle<Joystick>(joystick);
    Purchaser& purchaser = object.AddComponent<Purchaser>();
    object.AddComponent<TriggerVolume>(TriggerVolume::Sphere{{0.0f, 0.5f, 0.0f}, 0.2f});
    Player& player = object.AddComponent<Player>();
    player.land = true;
    player.movement = Handle<Movement>(movement);
    player.purchaser = Handle<Purchaser>(purchaser);
    player.agent = Handle<NavAgent>(*object.GetComponent<NavAgent>());
    player.pivot = Handle<GameObject>(e.CreateObject("pivot", &object));
  }

  void BuildPile(Engine& e) {
    GameObject& object = e.CreateObject("Pile A");
    object.transform().setPosition(kPilePosition);
    SaveInstance& id = object.AddComponent<SaveInstance>();
    id.id = kPileId;
    MoneyStack& pile = object.AddComponent<MoneyStack>();
    pile.prefab = &bundle;
    pile.saveInstance = Handle<SaveInstance>(id);
  }

  PaymentField& BuildField(Engine& e, const FieldSetup& setup) {
    GameObject& object = e.CreateObject(setup.name);
    object.transform().setPosition(setup.position);
    SaveInstance& id = object.AddComponent<SaveInstance>();
    id.id = setup.saveId;
    TriggerVolume& volume = object.AddComponent<TriggerVolume>(TriggerVolume::Box{});
    PaymentField& field = object.AddComponent<PaymentField>();
    field.field = setup.size;
    field.cost = setup.cost;
    field.saveInstance = Handle<SaveInstance>(id);
    field.box = Handle<TriggerVolume>(volume);
    field.fish = setup.fish;
    field.pivot = Handle<GameObject>(e.CreateObject("pivot", &object));

    // The price lies on the floor: a world canvas with the fill and the amount owed.
    GameObject& display = e.CreateObject("display", &object);
    display.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    Canvas& canvas = display.AddComponent<Canvas>(Canvas::RenderMode::WorldSpace);
    field.canvas = Handle<UiRect>(canvas);
    field.group = Handle<UiGroup>(display.AddComponent<UiGroup>());
    GameObject& fill = e.CreateObject("fill", &display);
    fill.AddComponent<UiRect>();
    UiImage& image = fill.AddComponent<UiImage>();
    image.fillMethod = UiImage::FillMethod::Vertical;
    field.fillImage = Handle<UiImage>(image);
    GameObject& price = e.CreateObject("price", &display);
    price.AddComponent<UiRect>();
    field.costText = Handle<UiText>(price.AddComponent<UiText>());

    GameObject& build = e.CreateObject(setup.name + " build");
    build.transform().setPosition(setup.position + glm::vec3(0.0f, 0.0f, 0.5f));
    field.builds.emplace_back(build);
    if (setup.revealsPile)
      field.builds.emplace_back(e.FindObjectOfType<MoneyStack>()->gameObject());
    GameObject& before = e.CreateObject(setup.name + " sign");
    field.preObjects.emplace_back(before);
    return field;
  }
};

}  // namespace sushi::testing
