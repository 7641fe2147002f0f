#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "actors/player.h"
#include "content/level_data.h"
#include "content/looks/player_templates.h"
#include "content/scenes/game_content.h"
#include "content/scenes/scene_registry.h"
#include "content/scenes/tutorial_content.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/store/memory_store.h"
#include "platform/trigger/trigger_volume.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "render/font.h"
#include "restaurant/service.h"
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
  EXPECT_GT(picture.CountNear(hint, 30, IsBannerDark), 1500) << "the hint box, dark as the banner";
  EXPECT_GT(picture.CountNear(hint, 30, IsWhite), 150) << "its text";
}

// The shipped tutorial as a new game meets it: step 0 points at the first field to buy, and the
// camera flies there for 2 s (1.25 s in it has arrived; 3.25 s in it is back on the player). The
// step stays up while the player earns the field's price elsewhere, as at the counter, which a
// restart there shows at once.
struct FirstStepView {
  const char* name;
  glm::ivec2 window;
  int frames;
  // Where the save puts the player; none: a new game, at the restaurant's start.
  std::optional<glm::vec3> start;
};

void PrintTo(const FirstStepView& view, std::ostream* out) {
  *out << view.name;
}

class ShippedTutorialScreen : protected TutorialGame,
                              public testing::ScreenRun,
                              public ::testing::WithParamInterface<FirstStepView> {
 protected:
  ShippedTutorialScreen() {
    std::string error;
    EXPECT_TRUE(LoadLevelData(DefaultLevelPath(SUSHI_EXE), level, error)) << error;
    content = std::make_unique<GameContent>(level);
    if (const std::optional<glm::vec3> start = GetParam().start) {
      store.SetFloat(Player::kPositionX, start->x);
      store.SetFloat(Player::kPositionY, start->y);
      store.SetFloat(Player::kPositionZ, start->z);
    }
    engine.SetStore(&store);
    RegisterScenes(engine, *content);
    engine.log().SetEchoToStderr(false);
    engine.scenes().Load("Game");
  }

  glm::vec2 OnScreen(glm::vec3 world, const Picture& picture) {
    const glm::vec3 p = Camera::Main(engine)->WorldToScreenPoint(
        world, glm::vec2(static_cast<float>(picture.width), static_cast<float>(picture.height)));
    return {p.x, p.y};
  }

  // What the box must leave in sight: the corners of the target's volume and the guide arrow's
  // top over it, and the counter's seats with the heads of the customers sitting there.
  std::vector<std::pair<std::string, glm::vec3>> KeptInSight() {
    std::vector<std::pair<std::string, glm::vec3>> points;
    GameObject* target = Find(level.tutorial.steps[0].target);
    if (target == nullptr) return points;
    const glm::vec3 at = target->transform().position();
    const TriggerVolume* volume = target->GetComponent<TriggerVolume>();
    const glm::vec3 half = volume != nullptr ? volume->size() * 0.5f : glm::vec3(0.0f);
    for (const glm::vec2 corner :
         {glm::vec2(-1, -1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(1, 1)}) {
      points.emplace_back("the target's corner",
                          at + glm::vec3(corner.x * half.x, 0.0f, corner.y * half.z));
    }
    points.emplace_back("the guide arrow", at + glm::vec3(0.0f, 2.3f, 0.0f));
    for (Service* counter : engine.FindObjectsOfType<Service>()) {
      const glm::vec3 base = counter->transform().position();
      points.emplace_back("the counter", base);
      for (const Service::Place& seat : counter->places) {
        points.emplace_back("a seat", base + seat.position);
        points.emplace_back("a seated customer's head",
                            base + seat.position + glm::vec3(0, 1.4f, 0));
      }
    }
    return points;
  }
};

bool Inside(const UiRect::Rect& rect, glm::vec2 point) {
  return point.x >= rect.min.x && point.x <= rect.max.x && point.y >= rect.min.y &&
         point.y <= rect.max.y;
}

TEST_P(ShippedTutorialScreen, TheHintBoxReadsWithoutHidingTheTargetOrTheCounter) {
  const FirstStepView& view = GetParam();
  windowSize = view.window;
  const Picture picture = Shoot(view.frames);
  ASSERT_FALSE(picture.IsEmpty());
  GameObject* box = Find(kHintBoxName);
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->transform().localScale(), glm::vec3(0.0f)) << "step 0 shows its text";
  EXPECT_EQ(Find(kHintTextName)->GetComponent<UiText>()->text, level.tutorial.steps[0].text);
  const UiRect::Rect rect = box->GetComponent<UiRect>()->ScreenRect();
  EXPECT_GE(rect.min.x, 0.0f);
  EXPECT_LE(rect.max.x, static_cast<float>(picture.width));
  EXPECT_LE(rect.max.y, static_cast<float>(picture.height));
  EXPECT_GT(rect.min.y, picture.height * 0.6f) << "low on the screen, below the scene's middle";
  const glm::ivec2 centre(rect.center());
  const int reach = static_cast<int>(rect.size().y * 0.4f);
  EXPECT_GT(picture.CountNear(centre, reach, IsBannerDark), reach * reach) << "the box";
  EXPECT_GT(picture.CountNear(centre, reach, IsWhite), reach * reach / 10) << "its text";
  for (const auto& [what, world] : KeptInSight()) {
    const glm::vec2 point = OnScreen(world, picture);
    EXPECT_FALSE(Inside(rect, point))
        << what << " at (" << point.x << ", " << point.y << ") is under the box";
  }
}

INSTANTIATE_TEST_SUITE_P(
    FirstStep, ShippedTutorialScreen,
    ::testing::Values(
        FirstStepView{"PortraitOnTheTarget", {540, 960}, 110},
        FirstStepView{"PortraitBackOnThePlayer", {540, 960}, 240},
        FirstStepView{"LandscapeOnTheTarget", {960, 540}, 110},
        FirstStepView{"LandscapeBackOnThePlayer", {960, 540}, 240},
        FirstStepView{"PortraitServingAtTheCounter", {540, 960}, 240, {{-1, 0, 4.2f}}},
        FirstStepView{"LandscapeServingAtTheCounter", {960, 540}, 240, {{-1, 0, 4.2f}}}),
    [](const ::testing::TestParamInfo<FirstStepView>& c) { return std::string(c.param.name); });

// The shipped game restarted after the first dive, short of the next counter's price ($300, $100
// in hand): the banner asks for the rest, and nothing points back at the dive zone.
class AfterTheFirstDiveScreen : protected TutorialGame, public testing::ScreenRun {
 protected:
  AfterTheFirstDiveScreen() {
    std::string error;
    EXPECT_TRUE(LoadLevelData(DefaultLevelPath(SUSHI_EXE), level, error)) << error;
    content = std::make_unique<GameContent>(level);
    store.SetInt("purchase201", 1);
    store.SetInt("tutorial_goal0", 1);
    store.SetInt("tutorial_zone1", 1);
    store.SetInt("money", 100);
    engine.SetStore(&store);
    RegisterScenes(engine, *content);
    engine.log().SetEchoToStderr(false);
    engine.scenes().Load("Game");
  }
};

TEST_F(AfterTheFirstDiveScreen, TheBannerAsksForTheNextCounterAndNothingPointsAtTheDive) {
  const Picture picture = Shoot(90);
  ASSERT_FALSE(picture.IsEmpty());
  EXPECT_EQ(Find(kBannerTextName)->GetComponent<UiText>()->text, "Earn $200");
  const glm::ivec2 banner(Find(kBannerName)->GetComponent<UiRect>()->ScreenRect().center());
  EXPECT_GT(picture.CountNear(banner, 25, IsBannerDark), 1000) << "the banner";
  EXPECT_GT(picture.CountNear(banner, 25, IsWhite), 60) << "its text";
  EXPECT_EQ(Find(kGuideArrowName)->transform().localScale(), glm::vec3(0.0f));
  EXPECT_EQ(Find(kHintBoxName)->transform().localScale(), glm::vec3(0.0f));
}

// Every text of the shipped tutorial is one line that fits the hint box at its size.
TEST(ShippedTutorialTexts, FitTheHintBoxOnOneLine) {
  LevelData level;
  std::string error;
  ASSERT_TRUE(LoadLevelData(DefaultLevelPath(SUSHI_EXE), level, error)) << error;
  const std::unique_ptr<Font> font = Font::Load(Font::kDefaultPath, error);
  ASSERT_NE(font, nullptr) << error;
  GameContent content(level);
  MemoryStore store;
  Engine engine;
  engine.SetStore(&store);
  engine.log().SetEchoToStderr(false);
  RegisterScenes(engine, content);
  engine.scenes().Load("Game");
  engine.Step();
  const UiText* label = nullptr;
  for (const auto& object : engine.objects()) {
    if (object->name() == kHintTextName) label = object->GetComponent<UiText>();
  }
  ASSERT_NE(label, nullptr);
  const float width = label->gameObject().GetComponent<UiRect>()->LocalRect().size().x;
  std::vector<std::string> texts;
  for (const TutorialStepSettings& step : level.tutorial.steps) texts.push_back(step.text);
  for (const TutorialHintSettings& hint : level.tutorial.hints) texts.push_back(hint.step.text);
  ASSERT_FALSE(texts.empty());
  for (const std::string& text : texts) {
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    EXPECT_LE(font->Measure(text, label->fontSize).x, width) << text;
  }
}

}  // namespace
}  // namespace sushi
