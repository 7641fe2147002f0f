#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/level_data.h"
#include "content/scenes/game_content.h"
#include "content/scenes/scene_registry.h"
#include "core/instance.h"
#include "platform/engine.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_rect.h"
#include "render/window_loop.h"
#include "screen_run.h"
#include "shipped_game.h"

namespace sushi {
namespace {

using testing::Picture;

// The shipped "Game" scene with the upgrades panel opened early: the speed card at its last level,
// the dive card locked (capacity below what it needs).
class UpgradesScreen : protected testing::ShippedGame, public testing::ScreenRun {
 protected:
  UpgradesScreen() {
    store.SetInt("speed_level", 9);
    store.SetInt("capacity_level", 1);
    StartGame(engine, "Game");
  }

  Picture ShootOpenPanel() {
    return Shoot(90, [](Engine& e) {
      if (e.clock().frameCount() == 30) ClickControl(e, kOpenUpgradesControl);
    });
  }

  // The share of the rectangle's pixels that pass `test`.
  static float Share(const Picture& picture, const UiRect::Rect& rect,
                     const std::function<bool(glm::vec3)>& test) {
    const glm::ivec2 centre(rect.center());
    const int reach = static_cast<int>(std::min(rect.size().x, rect.size().y) / 2) - 2;
    const int side = 2 * reach + 1;
    return static_cast<float>(picture.CountNear(centre, reach, test)) /
           static_cast<float>(side * side);
  }
};

bool IsVeil(glm::vec3 c) {
  return c.r < 0.3f && c.g < 0.3f && c.b < 0.3f;
}
bool IsPaper(glm::vec3 c) {
  return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}
bool IsPriceGreen(glm::vec3 c) {
  return c.g > 0.55f && c.g > c.r + 0.2f && c.g > c.b + 0.2f;
}
bool IsWhiteInk(glm::vec3 c) {
  return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}

TEST_F(UpgradesScreen, ThePanelShowsThreeCardsOneLockedOneAtMax) {
  const Picture picture = ShootOpenPanel();
  ASSERT_FALSE(picture.IsEmpty());
  // The cards are large on a phone: each takes most of the screen's width.
  const UiRect::Rect speed = RectOf("Speed Card");
  EXPECT_GT(speed.size().x, 0.8f * static_cast<float>(picture.width));
  EXPECT_GT(speed.size().y, 0.15f * static_cast<float>(picture.height));

  EXPECT_GT(Share(picture, RectOf("Dive Lock"), IsVeil), 0.6f) << "the dive card is veiled";
  EXPECT_GT(Share(picture, RectOf("Capacity Card"), IsPaper), 0.3f) << "capacity is open";
  EXPECT_LT(Share(picture, RectOf("Capacity Card"), IsVeil), 0.05f);
  // "MAX" in white letters on the speed card's green price.
  const UiRect::Rect price = RectOf("Speed Price");
  EXPECT_GT(Share(picture, price, IsPriceGreen), 0.5f);
  EXPECT_GT(picture.CountNear(glm::ivec2(price.center()), 20, IsWhiteInk), 40);
}

TEST_F(UpgradesScreen, AClosedPanelDrawsNothingOfTheCards) {
  const Picture picture = Shoot(90);
  ASSERT_FALSE(picture.IsEmpty());
  // Only the scene shows there (a field's price sign may).
  EXPECT_LT(Share(picture, RectOf("Dive Lock"), IsVeil), 0.25f);
  EXPECT_LT(Share(picture, RectOf("Speed Price"), IsPriceGreen), 0.05f);
}

// The first frames of a start of "Game", each shot twice: once as the game draws them and once with
// the upgrades panel's canvas switched off from the second frame on (the first is opaque), on two
// games that are otherwise the same frame for frame. A panel that starts hidden makes no
// difference to the picture. Each game runs in its own scope: the game instance is a single one.
class StartScreen : public ::testing::Test {
 protected:
  // Brings `engine` to the frame before a start of "Game": a new game, or a return from "Water"
  // after a first start and a trip underwater.
  using Lead = std::function<void(testing::ShippedGame&, Engine&)>;

  static void NewGame(testing::ShippedGame& game, Engine& engine) {
    game.StartGame(engine, "Game");
  }
  static void ReturnFromWater(testing::ShippedGame& game, Engine& engine) {
    game.StartGame(engine, "Game");
    StepUntilActive(engine, "Game");
    for (int i = 0; i < 90; ++i) engine.Step();
    Instance::Singleton->Load("Water", 0.0);
    StepUntilActive(engine, "Water");
    for (int i = 0; i < 60; ++i) engine.Step();
    Instance::Singleton->Load("Game", 0.0);
    // The frame that activates "Game" is the return's first; the shot starts at its second.
    StepUntilActive(engine, "Game");
  }

  static void StepUntilActive(Engine& engine, const std::string& scene) {
    for (int i = 0; i < 600 && engine.scenes().activeName() != scene; ++i) engine.Step();
    ASSERT_EQ(engine.scenes().activeName(), scene);
  }

  struct Shot {
    testing::Picture picture;
    UiRect::Rect panel;
  };

  // Frame `frame` of the start that `lead` leads to.
  static Shot ShootStart(const Lead& lead, int frame, bool isPanelOff) {
    testing::ShippedGame game;
    Engine engine;
    lead(game, engine);
    const int framesBefore = engine.scenes().activeName() == "Game" ? 1 : 0;
    Shot shot;
    const auto beforeFrame = [isPanelOff](Engine& e) {
      if (!isPanelOff) return;
      if (GameObject* canvas = FindObject(e, "Upgrades Canvas")) canvas->SetActive(false);
    };
    WindowOptions options;
    options.width = 540;
    options.height = 960;
    options.screenshotPath =
        testing::TempPath(std::string("start") + (isPanelOff ? "-off" : "") + ".png").string();
    options.frames = frame - framesBefore;
    EXPECT_EQ(WindowLoop::Run(engine, options, beforeFrame), WindowLoop::kDone);
    shot.picture = testing::Picture::Load(options.screenshotPath);
    if (GameObject* panel = FindObject(engine, kUpgradesPanelName)) {
      shot.panel = panel->GetComponent<UiRect>()->ScreenRect();
    }
    // SUSHI_KEEP_SCREENSHOTS=folder keeps the frames to look at.
    if (const char* keep = std::getenv("SUSHI_KEEP_SCREENSHOTS")) {
      const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
      std::string name = std::string(test->test_suite_name()) + "." + test->name() + "." +
                         std::to_string(frame) + (isPanelOff ? ".off" : "") + ".png";
      std::replace(name.begin(), name.end(), '/', '.');
      std::filesystem::copy_file(options.screenshotPath, std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove(options.screenshotPath);
    return shot;
  }

  static GameObject* FindObject(Engine& engine, const std::string& name) {
    for (const auto& object : engine.objects()) {
      if (object->name() == name && !object->IsDestroyQueued()) return object.get();
    }
    return nullptr;
  }

  // The pixels of `rect` whose colour differs between the two pictures by more than a step.
  static int Differences(const testing::Picture& a, const testing::Picture& b,
                         const UiRect::Rect& rect) {
    int count = 0;
    for (int y = std::max(0, static_cast<int>(rect.min.y));
         y < std::min(a.height, static_cast<int>(rect.max.y)); ++y) {
      for (int x = std::max(0, static_cast<int>(rect.min.x));
           x < std::min(a.width, static_cast<int>(rect.max.x)); ++x) {
        const glm::vec3 step = glm::abs(a.At(x, y) - b.At(x, y));
        if (std::max({step.r, step.g, step.b}) > 2.5f / 255.0f) ++count;
      }
    }
    return count;
  }

  void ExpectNoPanel(const Lead& lead) {
    // Frame 3 is the one the panel showed most in; 9 is still inside the old fade-out.
    for (int frame : {3, 9}) {
      SCOPED_TRACE(frame);
      const Shot drawn = ShootStart(lead, frame, false);
      const Shot bare = ShootStart(lead, frame, true);
      ASSERT_FALSE(drawn.picture.IsEmpty());
      ASSERT_FALSE(bare.picture.IsEmpty());
      ASSERT_FALSE(drawn.panel.IsEmpty());
      EXPECT_EQ(Differences(drawn.picture, bare.picture, drawn.panel), 0)
          << "the upgrades panel shows over the fade-in";
    }
  }
};

TEST_F(StartScreen, ANewGameShowsNoUpgradesPanelOverItsFadeIn) {
  ExpectNoPanel(NewGame);
}

TEST_F(StartScreen, AReturnFromTheWaterShowsNoUpgradesPanelOverItsFadeIn) {
  ExpectNoPanel(ReturnFromWater);
}

}  // namespace
}  // namespace sushi
