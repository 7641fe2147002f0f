// The level file edited while the window runs with its watch on (--watch): a designer saves a
// copy of the shipped level with a station moved and a price changed, sees both without a
// restart, saves a broken edit and reads its problem over the game that plays on, then fixes the
// file and gets the new level.

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/application.h"
#include "app/level_problems_notice.h"
#include "app/level_watch.h"
#include "content/level_data.h"
#include "economy/payment_field.h"
#include "picture.h"
#include "platform/engine.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "render/window_loop.h"
#include "shipped_game.h"
#include "support/edited_level.h"
#include "support/quiet_app.h"
#include "support/run_process.h"
#include "support/temp_folder.h"
#include "tutorial/money_goal.h"

namespace sushi {
namespace {

using ::testing::HasSubstr;
using testing::Picture;

bool IsProblemsBox(glm::vec3 c) {
  return c.r > 0.2f && c.r < 0.5f && c.g < 0.15f && c.b < 0.15f;
}

class LevelReloadScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    file = folder / "level.json";
    testing::WriteFile(file, testing::ShippedLevelText());
    std::string error;
    ASSERT_TRUE(LoadLevelData(file.string(), level, error)) << error;
    // Past the tutorial, so that the camera stays on the player.
    Scenario scenario;
    for (int step = 0; step < static_cast<int>(level.tutorial.steps.size()); ++step) {
      scenario.store.push_back({MoneyGoal::GoalKey(step), 1});
    }
    ASSERT_TRUE(testing::StartQuiet(app, scenario, level));
    watch = std::make_unique<LevelWatch>(file);
  }

  // Saves `text` as the level file, its stamp a second on from the last save's.
  void Save(const std::string& text) {
    testing::WriteFile(file, text);
    stamp += std::chrono::seconds(1);
    std::filesystem::last_write_time(file, stamp);
  }

  // Runs `frames` frames in the window with the watch on, as the game's --watch does, and
  // returns the last one.
  Picture Shoot(int frames) {
    WindowOptions options;
    options.screenshotPath = (folder / "frame.png").string();
    options.frames = frames;
    const int code = WindowLoop::Run(app.engine(), options, [this](Engine&) {
      if (watch->Step()) app.ReloadLevel(file.string());
    });
    EXPECT_EQ(code, WindowLoop::kDone);
    if (const char* keep = std::getenv("SUSHI_KEEP_SCREENSHOTS")) {
      std::filesystem::copy_file(
          options.screenshotPath,
          std::filesystem::path(keep) / ("LevelReloadScreen." + std::to_string(++shots) + ".png"),
          std::filesystem::copy_options::overwrite_existing);
    }
    return Picture::Load(options.screenshotPath);
  }

  GameObject* Named(const std::string& name) {
    for (const auto& object : app.engine().objects()) {
      if (object->name() == name && !object->IsDestroyQueued()) return object.get();
    }
    return nullptr;
  }
  std::string ShownPrice() {
    GameObject* field = Named(testing::kRepricedField);
    const PaymentField* payment = field != nullptr ? field->GetComponent<PaymentField>() : nullptr;
    const UiText* price = payment != nullptr ? payment->costText.get() : nullptr;
    return price != nullptr ? price->text : "";
  }
  float StationZ() { return Named(testing::kMovedStation)->transform().position().z; }
  // The share of the problems box's area that shows the box.
  float BoxShare(const Picture& picture) {
    GameObject* box = Named("Level Problems Box");
    if (box == nullptr) return 0.0f;
    const UiRect::Rect rect = box->GetComponent<UiRect>()->ScreenRect();
    return picture.ShareIn(rect.min, rect.max, IsProblemsBox);
  }

  testing::TempFolder folder;
  std::filesystem::path file;
  std::filesystem::file_time_type stamp = std::filesystem::file_time_type::clock::now();
  LevelData level;
  Application app;
  std::unique_ptr<LevelWatch> watch;
  int shots = 0;
};

TEST_F(LevelReloadScreen, SavedEditsComeInWhileTheGamePlaysAndABrokenOneShowsItsProblem) {
  Shoot(testing::kFadedIn);
  EXPECT_EQ(ShownPrice(), "$150");
  EXPECT_FLOAT_EQ(StationZ(), 1.2f);

  // The edit: noticed within a quarter of a second, then the scene fades in anew.
  Save(testing::MovedAndRepriced());
  const Picture edited = Shoot(LevelWatch::kStepsBetweenChecks + testing::kFadedIn);
  EXPECT_EQ(ShownPrice(), "$" + std::to_string(testing::kNewPrice)) << "the new price, drawn";
  EXPECT_FLOAT_EQ(StationZ(), 0.1f) << "the station moved";
  EXPECT_LT(BoxShare(edited), 0.05f);

  // A broken save: the game plays on in the last good level, the problem over it.
  const std::int64_t framesBefore = app.engine().clock().frameCount();
  GameObject* station = Named(testing::kMovedStation);
  Save(testing::BrokenPrice());
  const Picture broken = Shoot(LevelWatch::kStepsBetweenChecks + 30);
  EXPECT_EQ(Named(testing::kMovedStation), station) << "the scene was not rebuilt";
  EXPECT_GT(app.engine().clock().frameCount(), framesBefore);
  ASSERT_TRUE(app.levelProblems().IsShown());
  EXPECT_THAT(app.levelProblems().text(),
              HasSubstr(file.string() + ": " + testing::RepricedFieldPath()));
  EXPECT_GT(BoxShare(broken), 0.5f) << "the box is drawn over the game";

  // Fixed: the box goes and the new level comes in.
  Save(testing::EditedLevel([](nlohmann::json& edit) {
    testing::LayoutEntryNamed(edit, testing::kRepricedField)["cost"] = 75;
  }));
  const Picture fixed = Shoot(LevelWatch::kStepsBetweenChecks + testing::kFadedIn);
  EXPECT_FALSE(app.levelProblems().IsShown());
  EXPECT_LT(BoxShare(fixed), 0.05f);
  EXPECT_EQ(ShownPrice(), "$75");
  EXPECT_FLOAT_EQ(StationZ(), 1.2f);
  app.Finish();
}

}  // namespace
}  // namespace sushi
