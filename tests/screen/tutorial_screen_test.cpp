#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/game_content.h"
#include "content/level_data.h"
#include "content/player_content.h"
#include "content/scene_registry.h"
#include "content/tutorial_content.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_rect.h"
#include "screen_run.h"
#include "tutorial/tutorial_trigger.h"

namespace sushi {
namespace {

using testing::Picture;

struct TutorialGame {
  LevelData level;
  std::unique_ptr<GameContent> content;
  MemoryStore store;
};

// The shipped "Game" scene with a tutorial on its obstacles: step 0 points at the counter; once it
// is reported the banner asks for 800, and a hint then points at a sign 2 s later.
class TutorialScreen : protected TutorialGame, public testing::ScreenRun {
 protected:
  TutorialScreen() {
    std::ifstream file(DefaultLevelPath(SUSHI_EXE));
    std::stringstream text;
    text << file.rdbuf();
    nlohmann::json json = nlohmann::json::parse(text.str());
    // A sign in the middle of the view to point at.
    json["layout"].push_back(nlohmann::json::parse(
        R"({"kind": "obstacle", "name": "Sign", "position": [2.5, 0, 2], "size": [0.4, 0.4, 0.4]})"));
    json["tutorial"] = nlohmann::json::parse(R"({
      "steps": [{"target": "Counter", "text": "Buy the counter"},
                {"target": "Plant Back Left", "cost": 800, "text": "Now the plant"}],
      "hints": [{"on": "Plant Front Right", "target": "Sign", "text": "Go to the sign"}]
    })");
    std::string error;
    EXPECT_TRUE(ParseLevelData(json.dump(), "level.json", level, error)) << error;
    content = std::make_unique<GameContent>(level);
    engine.SetStore(&store);
    RegisterScenes(engine, *content);
    engine.log().SetEchoToStderr(false);
    engine.scenes().Load("Game");
  }

  void Report(const std::string& name) {
    if (GameObject* object = Find(name)) object->GetComponent<TutorialTrigger>()->Execute(false);
  }

  glm::ivec2 OnScreen(glm::vec3 world, const Picture& picture) {
    const glm::vec3 p = Camera::Main(engine)->WorldToScreenPoint(
        world, glm::vec2(static_cast<float>(picture.width), static_cast<float>(picture.height)));
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }
  glm::ivec2 CentreOf(const std::string& name) {
    GameObject* object = Find(name);
    EXPECT_NE(object, nullptr) << name;
    return object != nullptr ? glm::ivec2(object->GetComponent<UiRect>()->ScreenRect().center())
                             : glm::ivec2(0);
  }
};

bool IsGold(glm::vec3 c) {
  return c.r > 0.8f && c.g > 0.55f && c.g < 0.9f && c.b < 0.35f;
}
bool IsBannerDark(glm::vec3 c) {
  return c.r < 0.3f && c.g < 0.25f && c.b < 0.25f;
}
bool IsWhite(glm::vec3 c) {
  return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}
bool IsHintPaper(glm::vec3 c) {
  return c.r > 0.9f && c.g > 0.88f && c.b > 0.8f;
}
bool IsHintInk(glm::vec3 c) {
  return c.r < 0.35f && c.g < 0.3f && c.b < 0.25f;
}

TEST_F(TutorialScreen, AHintShowsItsArrowsAndBoxWhileTheBannerCounts) {
  const Picture picture = Shoot(200, [this](Engine& e) {
    if (e.clock().frameCount() == 45) Report("Counter");
    if (e.clock().frameCount() == 46) Report("Plant Front Right");
  });
  ASSERT_FALSE(picture.IsEmpty());
  // The guide arrow bobs above the sign; the player's arrow lies at its feet.
  const glm::ivec2 arrow = OnScreen({2.5f, 2.0f, 2.0f}, picture);
  EXPECT_GT(picture.CountNear(arrow, 40, IsGold), 150) << "the guide arrow";
  const glm::vec3 tip = Find("Arrow Tip")->transform().position();
  EXPECT_GT(picture.CountNear(OnScreen(tip, picture), 20, IsGold), 100) << "the player's arrow";
  // It points at the sign: to the right of the player, a little ahead.
  const glm::vec3 player = Find(kPlayerName)->transform().position();
  EXPECT_GT(tip.x - player.x, 1.0f);
  EXPECT_GT(tip.z - player.z, 0.5f);
  const glm::ivec2 banner = CentreOf(kBannerName);
  EXPECT_GT(picture.CountNear(banner, 25, IsBannerDark) + picture.CountNear(banner, 25, IsWhite),
            1500);
  EXPECT_GT(picture.CountNear(banner, 25, IsWhite), 60) << "Earn $300";
  const glm::ivec2 hint = CentreOf(kHintBoxName);
  EXPECT_GT(picture.CountNear(hint, 40, IsHintPaper), 2000);
  EXPECT_GT(picture.CountNear(hint, 40, IsHintInk), 150) << "its text";
}

}  // namespace
}  // namespace sushi
