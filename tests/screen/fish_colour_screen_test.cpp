#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "content/level/level_kinds.h"
#include "fishing/fish.h"
#include "fishing/fisher.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/nav/nav_agent.h"
#include "screen_run.h"
#include "shipped_game.h"

namespace sushi {
namespace {

using testing::Picture;

// Hue in degrees (0 to 360) and saturation (0 to 1) of a colour.
struct HueSaturation {
  float hue = 0.0f;
  float saturation = 0.0f;
};
HueSaturation HueOf(glm::vec3 c) {
  const float top = std::max({c.r, c.g, c.b});
  const float range = top - std::min({c.r, c.g, c.b});
  if (range <= 0.0f || top <= 0.0f) return {};
  float hue = 0.0f;
  if (top == c.r) {
    hue = std::fmod((c.g - c.b) / range + 6.0f, 6.0f);
  } else if (top == c.g) {
    hue = (c.b - c.r) / range + 2.0f;
  } else {
    hue = (c.r - c.g) / range + 4.0f;
  }
  return {hue * 60.0f, range / top};
}
float HueApart(float a, float b) {
  const float apart = std::fabs(a - b);
  return std::min(apart, 360.0f - apart);
}

// The mean colour of the box around `centre`, `reach` pixels each way.
glm::vec3 MeanNear(const Picture& picture, glm::ivec2 centre, int reach) {
  glm::vec3 sum{0.0f};
  int count = 0;
  for (int y = centre.y - reach; y <= centre.y + reach; ++y) {
    for (int x = centre.x - reach; x <= centre.x + reach; ++x) {
      if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
      sum += picture.At(x, y);
      ++count;
    }
  }
  return count > 0 ? sum / static_cast<float>(count) : sum;
}

// One fish of every kind of the shipped level held still in a row before the player, under the
// water's tint and fog, as a dive shows them.
class FishColourScreen : protected testing::ShippedGame, public testing::ScreenRun {
 protected:
  void SetUp() override {
    store.SetInt("underwater_tutorial", 1);  // no hint over the sea
    StartGame(engine, "Water");
    engine.Step();  // the field is built
    // No tentacle takes the row away.
    for (Fisher* fisher : engine.FindObjectsOfType<Fisher>()) fisher->setEnabled(false);
    const glm::vec3 player = engine.FindObjectOfType<Fisher>()->transform().position();
    const float spacing = 1.3f;
    const float first = -spacing * 0.5f * static_cast<float>(level.kinds.fish.size() - 1);
    for (std::size_t i = 0; i < level.kinds.fish.size(); ++i) {
      const FishObject& kind = level.kinds.fish[i];
      const Prefab* model = level.kinds.FishModel(kind);
      ASSERT_NE(model, nullptr) << kind.name;
      // Across the view, a little nearer the camera than the player, lying crosswise so that
      // its whole body shows.
      const glm::vec3 at = player + glm::vec3(first + spacing * static_cast<float>(i), 0, -2.5f);
      GameObject& fish =
          engine.Instantiate(*model, at, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
      fish.transform().setLocalScale(glm::vec3(1.3f));
      fish.GetComponent<Fish>()->setEnabled(false);
      fish.GetComponent<NavAgent>()->setEnabled(false);
      row.push_back({kind.name, &fish});
    }
  }

  struct Shown {
    std::string kind;
    GameObject* fish = nullptr;
  };
  std::vector<Shown> row;
};

// Under the blue tint and the fog, each fish still reads as its kind: the body's drawn colour
// keeps the hue of its colour in the file and most of its strength.
TEST_F(FishColourScreen, EachFishKindKeepsItsOwnColourUnderTheWater) {
  ASSERT_FALSE(row.empty());
  const Picture picture = Shoot(testing::kFadedIn);
  ASSERT_FALSE(picture.IsEmpty());
  for (const Shown& shown : row) {
    SCOPED_TRACE(shown.kind);
    // The body is the model's first part.
    const MeshRenderer* body = shown.fish->GetComponentInChildren<MeshRenderer>();
    ASSERT_NE(body, nullptr);
    const glm::vec3 p = Camera::Main(engine)->WorldToScreenPoint(
        body->transform().position(),
        {static_cast<float>(picture.width), static_cast<float>(picture.height)});
    const glm::ivec2 centre{static_cast<int>(p.x), static_cast<int>(p.y)};
    ASSERT_TRUE(centre.x >= 0 && centre.y >= 0 && centre.x < picture.width &&
                centre.y < picture.height);
    const HueSaturation file = HueOf(glm::vec3(body->color));
    const HueSaturation drawn = HueOf(MeanNear(picture, centre, 3));
    EXPECT_LT(HueApart(drawn.hue, file.hue), 20.0f)
        << "drawn hue " << drawn.hue << ", the file's " << file.hue;
    EXPECT_GT(drawn.saturation, file.saturation * 0.7f)
        << "drawn saturation " << drawn.saturation << ", the file's " << file.saturation;
  }
}

}  // namespace
}  // namespace sushi
