/*
 * Checks how a pile spreads a product list over pooled trays, and where those trays and products
 * are placed. Trays builds the pile on a moved and turned pivot, so that a mix-up of local and
 * world space shows in the numbers. Tests hand a whole new list to Set and read back the tray
 * list, the tray loads and the points the pile reports. Visuals that are no longer needed go back
 * to their pools, which the later tests follow by comparing object addresses and counts.
 */
#include "logistics/tray_stack.h"

#include <gtest/gtest.h>

#include "core/pool_manager.h"
#include "logistics/station_scene.h"
#include "logistics/tray.h"
#include "support/engine_fixture.h"

namespace sushi {
namespace {

using testing::EngineTest;

// A pile of trays with three places each, on a pivot at (1, 2, 3) turned a quarter about y.
class Trays : public EngineTest {
 protected:
  Trays() {
    // The pile takes its trays and product visuals from pools, so the pool manager has to exist
    // before any list is set.
    engine.CreateObject("PoolManager").AddComponent<PoolManager>();
    GameObject& object = engine.CreateObject("pile");
    base = &engine.CreateObject("base", &object);
    base->transform().setPosition({1, 2, 3});
    base->transform().setEulerAngles({0, 90, 0});
    pile = &object.AddComponent<TrayStack>();
    pile->tray = &trayModel;
    pile->pivot = Handle<GameObject>(*base);
    pile->offset = {0.5f, 0.1f, 0.0f};
  }

  // Repeats one product pointer n times; equal entries still take a place each.
  std::vector<const ProductObject*> Many(int n) const {
    return std::vector<const ProductObject*>(static_cast<std::size_t>(n), &fish);
  }
  // Products per tray from the bottom up, so {3, 3, 1} means that just the top tray is partly
  // filled.
  std::vector<int> Loads() const {
    std::vector<int> loads;
    for (const auto& tray : pile->trayList)
      loads.push_back(static_cast<int>(tray->trayProducts.size()));
    return loads;
  }
  // Turns a tray's height back into a level number: with an offset of 0.1 and a space of 0.25, a
  // tray at y = 0.35 gives (0.35 - 0.1) / 0.25 = 1. The index must be within trayList.
  float Level(std::size_t tray) const {
    return (pile->trayList[tray]->transform().localPosition().y - pile->offset.y) / pile->space;
  }

  // The pile and the products keep pointers to these models, so they are members and not locals of
  // the constructor.
  Prefab trayModel = testing::TrayModel(3);
  Prefab fishModel = testing::ProductModel("fish", glm::vec4(1.0f));
  Prefab rollModel = testing::ProductModel("roll", glm::vec4(1.0f));
  ProductObject fish{"Fish", {}, &fishModel};
  ProductObject roll{"Roll", {}, &rollModel};
  GameObject* base = nullptr;
  TrayStack* pile = nullptr;
};

TEST_F(Trays, SevenProductsOnThreePlaceTraysFillThreeTraysStackedLevelByLevel) {
  engine.Step();
  pile->Set(Many(7));
  EXPECT_EQ(Loads(), (std::vector<int>{3, 3, 1}));
  // Each tray sits one level above the one below, right under the top of a pile filling it.
  EXPECT_FLOAT_EQ(Level(0), 0.0f);
  EXPECT_FLOAT_EQ(Level(1), 1.0f);
  EXPECT_FLOAT_EQ(Level(2), 2.0f);
  // An index of -1 asks for the top of the current pile, and true asks for world space. Three
  // levels of 0.25 give the 0.75 below.
  const glm::vec3 top = pile->GetTrayPoint(true, -1);
  const glm::vec3 alongPivot = base->transform().right() * 0.5f + glm::vec3(0, 0.1f, 0);
  EXPECT_NEAR(glm::distance(top, glm::vec3(1, 2, 3) + alongPivot + glm::vec3(0, 0.75f, 0)), 0.0f,
              1e-5f);
}

TEST_F(Trays, PointsCountLevelsOfWholeTrays) {
  struct Case {
    int at;
    float level;
  };
  // A begun tray counts as a whole level, so the level is the count divided by 3 and rounded up: 3
  // gives 1, 4 gives 2, 7 gives 3. The pile is still empty here, so an explicit index does not
  // depend on its contents.
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{3, 1}, Case{4, 2}, Case{6, 2}, Case{7, 3}}) {
    EXPECT_EQ(pile->GetTrayPoint(false, c.at), pile->offset + glm::vec3(0, 0.25f * c.level, 0))
        << c.at;
  }
  pile->Set(Many(5));
  EXPECT_EQ(pile->GetTrayPoint(false, -1), pile->offset + glm::vec3(0, 0.5f, 0));
  // The bottom of the pile lies on the pivot, displaced along the pivot's own axes.
  EXPECT_NEAR(
      glm::distance(pile->GetTrayPoint(true, 0), glm::vec3(1, 2, 3) + glm::vec3(0, 0.1f, -0.5f)),
      0.0f, 1e-5f);
}

TEST_F(Trays, ShrinkingLosesTheTopTrayAndTheRestShowTheirShare) {
  pile->Set(Many(4));
  ASSERT_EQ(pile->trayList.size(), 2u);
  // Kept as a raw pointer because the pile drops its entry below; the object itself lives on in
  // the pool, switched off.
  Tray* top = pile->trayList[1].get();
  pile->Set(Many(3));
  EXPECT_EQ(Loads(), (std::vector<int>{3}));
  EXPECT_FALSE(top->gameObject().activeSelf()) << "back in its pool";
  pile->Set({});
  EXPECT_TRUE(pile->trayList.empty());
}

TEST_F(Trays, AVisiblePileKeepsAnEmptyBottomTray) {
  pile->visible = true;
  // No list has been set yet, so the empty tray has to appear from the frame alone.
  engine.Step();
  EXPECT_EQ(Loads(), (std::vector<int>{0}));
  EXPECT_EQ(pile->trayList[0]->transform().localPosition(), pile->offset);
  pile->Set(Many(2));
  pile->Set({});
  EXPECT_EQ(Loads(), (std::vector<int>{0}));
}

TEST_F(Trays, ProductsTakeTheTrayPlacesWithTheTraysPose) {
  pile->Set({&fish, &roll});
  const Tray& tray = *pile->trayList[0];
  ASSERT_EQ(tray.trayProducts.size(), 2u);
  const GameObject& second = *tray.trayProducts[1].transform;
  EXPECT_EQ(tray.trayProducts[1].product, &roll);
  EXPECT_EQ(second.name(), "roll");
  EXPECT_TRUE(second.transform().IsChildOf(tray.transform()));
  // The second place of the tray model; its position, scale and turn must be taken over in the
  // tray's local space.
  EXPECT_EQ(second.transform().localPosition(), glm::vec3(0.1f, 0.05f, 0));
  EXPECT_EQ(second.transform().localScale(), glm::vec3(0.5f));
  EXPECT_NEAR(second.transform().localEulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(Trays, AChangeOfTheListKeepsTheVisualsOfPlacesThatKeepTheirKind) {
  pile->Set({&fish, &fish});
  const GameObject* first = pile->trayList[0]->trayProducts[0].transform.get();
  const GameObject* second = pile->trayList[0]->trayProducts[1].transform.get();
  pile->Set({&fish, &roll, &fish});
  EXPECT_EQ(pile->trayList[0]->trayProducts[0].transform.get(), first);
  // The fish whose place became a roll went back to its pool and came out again for the third
  // place.
  EXPECT_EQ(pile->trayList[0]->trayProducts[2].transform.get(), second);
  EXPECT_EQ(second->transform().localPosition(), glm::vec3(0.3f, 0.05f, 0));
  // The one remaining place changes from fish to roll, so even the visual kept so far goes back.
  pile->Set({&roll});
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(first->transform().position(), glm::vec3(0, -999, 0)) << "parked out of view";
}

TEST_F(Trays, GrowingAndShrinkingForeverReusesTheSameObjects) {
  engine.Step();
  pile->Set(Many(7));
  // Seven is the largest count the loop uses, so from here on the pools hold enough objects and
  // the total must not grow. The list returns to seven before the final count to compare like with
  // like.
  const std::size_t objects = engine.objects().size();
  for (int i = 0; i < 2000; ++i) {
    pile->Set(Many(i % 8));
    if (i % 100 == 0) engine.Step();
  }
  pile->Set(Many(7));
  engine.Step();
  EXPECT_EQ(engine.objects().size(), objects);
}

TEST_F(Trays, ATrayTemplateWithoutPlacesIsReportedOnceAndShowsNothing) {
  std::vector<std::string> errors;
  engine.log().SetListener([&](DebugLog::Kind kind, std::string_view text) {
    if (kind == DebugLog::Kind::Error) errors.emplace_back(text);
  });
  // No number of trays without places can hold a product, so the pile must stay empty. Setting two
  // different lists shows that the error is not repeated with each change.
  Prefab bare = testing::TrayModel(0);
  bare.name = "bare tray";
  pile->tray = &bare;
  pile->Set(Many(2));
  pile->Set(Many(3));
  EXPECT_TRUE(pile->trayList.empty());
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "Tray template \"bare tray\" has no product places: nothing is shown"}));
}

}  // namespace
}  // namespace sushi
