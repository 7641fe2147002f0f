#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "economy/money_manager.h"
#include "economy/money_stack.h"
#include "economy/payment_field.h"
#include "platform/engine.h"
#include "platform/nav/navigation_surface.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "support/land_scene_fixture.h"

namespace sushi::testing {

// The land scene of the money side: the hub, the object pool, the balance with its label, a 40 by
// 40 floor, the player at the origin with its purchaser, a money pile at (4, 0, 0) with save id 7,
// and the payment fields listed in `fields` before the run starts.
class EconomyScene : public LandSceneFixture {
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

  // Walks the player straight to `target` on the ground and stands still there.
  void WalkTo(glm::vec3 target) {
    SteerTo(target, 600);
    StandStill();
  }
  void StandStill() {
    Stick({0.0f, 0.0f});
    for (int frame = 0; frame < 120 && ThePlayer().move; ++frame) run->Step();
  }

  MoneyStack& Pile() const { return *run->FindObjectOfType<MoneyStack>(); }
  int Bundles() const { return static_cast<int>(Pile().list.size()); }
  int StoredBundles() const { return Saves().GetMoney(kPileId); }
  // From now on, the game's events as they are sent, with their fields, in `sentEvents`.
  void RecordEvents() {
    run->events().SetSink(
        [this](std::string_view name, GameEvents::Fields values) {
          sentEvents.emplace_back(std::string(name), std::move(values));
        },
        nullptr);
  }

  std::vector<FieldSetup> fields;
  std::vector<std::pair<std::string, GameEvents::Fields>> sentEvents;

  // A note with a scale of its own, to see it reset on reuse.
  Prefab note{"note", [](GameObject& root) { root.transform().setLocalScale(glm::vec3(0.8f)); }};
  Prefab salmon{"salmon", [](GameObject&) {}};

 private:
  void BuildLand(Engine& e) override {
    BuildBalance(e);
    e.CreateObject("floor").AddComponent<NavigationSurface>().SetFloor({{-20, -20, 20, 20}}, 0.4f);
    BuildPlayer(e, {0.0f, 0.0f, 0.0f}, 0.4f);
    GameObject& pile = e.CreateObject("Pile A");
    pile.transform().setPosition(kPilePosition);
    AddPile(pile, kPileId);
    std::vector<PaymentField*> made;
    for (const FieldSetup& setup : fields) made.push_back(&BuildField(e, setup));
    for (std::size_t i = 0; i < fields.size(); ++i) {
      for (int parent : fields[i].treeParents) made[i]->treeParents.emplace_back(made[parent]);
    }
  }

  // The hub, the pool and the balance, with its label on a screen canvas.
  void BuildBalance(Engine& e) {
    MoneyManager& balance = BuildMoneyHub(e, note);
    GameObject& screen = e.CreateObject("screen");
    screen.AddComponent<Canvas>();
    GameObject& label = e.CreateObject("Money Text", &screen);
    label.AddComponent<UiRect>();
    balance.moneyText = Handle<UiText>(label.AddComponent<UiText>());
  }

  PaymentField& BuildField(Engine& e, const FieldSetup& setup) {
    PaymentField& field =
        AddField(e, setup.name, setup.position, setup.cost, setup.saveId, setup.size);
    GameObject& object = field.gameObject();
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
