#include <gmock/gmock.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/game_process.h"
#include "support/run_process.h"
#include "support/temp_folder.h"

namespace sushi {
namespace {

// The shipped level with a tutorial of two steps on its obstacles, run headless on a save that
// outlives the run; the trace's tutorial and goal events as "frame ev fields".
class TutorialRun : public ::testing::Test {
 protected:
  TutorialRun() {
    nlohmann::json level = nlohmann::json::parse(
        testing::ReadFile(std::filesystem::path(SUSHI_TESTS_DIR) / ".." / "assets" / "level.json"));
    level["tutorial"] = nlohmann::json::parse(R"({"steps": [
        {"target": "Counter", "text": "Buy the counter"},
        {"target": "Plant Back Left", "cost": 800, "text": "Now the plant"}]})");
    testing::WriteFile(folder / "level.json", level.dump());
  }

  std::vector<std::string> Run(const std::string& scenario) {
    testing::WriteFile(folder / "s.json", scenario);
    const testing::ProcessResult run = testing::GameProcess{.seconds = 1.5,
                                                            .store = folder / "save.db",
                                                            .level = folder / "level.json",
                                                            .scenario = folder / "s.json",
                                                            .trace = folder / "t.jsonl"}
                                           .Run();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> lines;
    for (nlohmann::json& event : testing::TraceEvents(folder / "t.jsonl")) {
      const std::string name = event["ev"];
      if (name.rfind("tutorial", 0) != 0 && name.rfind("goal", 0) != 0) continue;
      const std::int64_t frame = event["frame"];
      event.erase("frame");
      event.erase("t");
      event.erase("ev");
      lines.push_back(std::to_string(frame) + " " + name + " " + event.dump());
    }
    return lines;
  }

  testing::TempFolder folder;
};

TEST_F(TutorialRun, ANewGameShowsTheFirstStepAtHalfASecond) {
  const std::vector<std::string> expected = {R"(30 tutorial.show {"step":0,"target":"Counter"})"};
  EXPECT_EQ(Run("{}"), expected);
}

TEST_F(TutorialRun, ARestartWithTheFirstGoalStoredResumesAtTheSecondStep) {
  const std::vector<std::string> expected = {
      R"(30 tutorial.show {"step":1,"target":"Plant Back Left"})"};
  EXPECT_EQ(Run(R"({"store": {"tutorial_goal0": 1}})"), expected);
}

TEST_F(TutorialRun, EveryGoalStoredShowsNothing) {
  EXPECT_TRUE(Run(R"({"store": {"tutorial_goal0": 1, "tutorial_goal1": 1}})").empty());
}

}  // namespace
}  // namespace sushi

namespace sushi {
namespace {

// The shipped game's tutorial, played through its trace: the first counter, then the first dive.
// The first two steps fly the camera to their targets; the third shows as the player dives, without
// control, so its view stays.
TEST(ShippedTutorial, LeadsANewGameToTheFirstCounterAndTheFirstDive) {
  testing::TempFolder folder;
  testing::WriteFile(folder / "s.json", R"({ "input": [
      { "at": 1.0, "walk_to": "Second Counter Field" }, { "at": 6.0, "walk_to": "DiveZone" } ] })");
  const testing::ProcessResult run =
      testing::GameProcess{
          .seconds = 10, .scenario = folder / "s.json", .trace = folder / "t.jsonl"}
          .Run();
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<std::string> lines;
  for (nlohmann::ordered_json& event :
       testing::TraceEvents<nlohmann::ordered_json>(folder / "t.jsonl")) {
    const std::string name = event["ev"];
    const bool goalKey =
        name == "store.set" && event["key"].get<std::string>().rfind("tutorial_goal", 0) == 0;
    const bool kept = name == "tutorial.show" || name.rfind("goal.", 0) == 0 ||
                      name == "zone.fire" || name == "field.purchased" || goalKey ||
                      name == "scene.load" || name == "camera.focus";
    if (!kept) continue;
    event.erase("frame");
    event.erase("t");
    lines.push_back(event.dump());
  }
  // The first counter's goal needs nothing more (the dive zone is no field, and no amount is
  // asked); the dive's goal is the third counter's price, which the balance already covers.
  const std::vector<std::string> expected = {
      R"({"ev":"scene.load","name":"Game"})",
      R"({"ev":"tutorial.show","step":0,"target":"Second Counter Field"})",
      R"({"ev":"camera.focus","position":[0.0,0.0,-3.5999999046325684]})",
      R"({"ev":"goal.set","step":0,"missing":0})",
      R"({"ev":"store.set","key":"tutorial_goal0","value":1})",
      R"({"ev":"goal.done","step":0})",
      R"({"ev":"field.purchased","id":201,"auto":false})",
      R"({"ev":"tutorial.show","step":1,"target":"DiveZone"})",
      R"({"ev":"camera.focus","position":[4.599999904632568,0.0,-3.0]})",
      R"({"ev":"zone.fire","name":"DiveZone"})",
      R"({"ev":"scene.load","name":"Water"})",
      R"({"ev":"goal.set","step":1,"missing":0})",
      R"({"ev":"store.set","key":"tutorial_goal1","value":1})",
      R"({"ev":"goal.done","step":1})",
      R"({"ev":"tutorial.show","step":2,"target":"Third Counter Field"})",
  };
  EXPECT_EQ(lines, expected);
}

// The tutorial's events of a trace from the last start of the land scene on, as "ev fields".
std::vector<std::string> TutorialSinceTheLastLandStart(const std::filesystem::path& trace) {
  std::vector<std::string> lines;
  for (nlohmann::ordered_json& event : testing::TraceEvents<nlohmann::ordered_json>(trace)) {
    const std::string name = event["ev"];
    if (name == "scene.active" && event["name"] == "Game") lines.clear();
    if (name.rfind("tutorial", 0) != 0 && name.rfind("goal.", 0) != 0) continue;
    event.erase("frame");
    event.erase("t");
    event.erase("ev");
    lines.push_back(name + " " + event.dump());
  }
  return lines;
}

// The first dive, short of the next counter's price: the goal it starts is there again when the
// player comes back up, and after a restart; the dive is not asked for again.
TEST(ShippedTutorial, TheGoalAfterTheFirstDiveOutlivesTheDiveAndARestart) {
  testing::TempFolder folder;
  // The first counter bought, $100 in hand, one fish short of a full hold.
  testing::WriteFile(folder / "s.json", R"({
      "store": {"purchase201": 1, "tutorial_goal0": 1, "money": 100},
      "hold": ["salmon_fish", "salmon_fish", "salmon_fish", "salmon_fish"],
      "input": [{"at": 0.5, "walk_to": "DiveZone"}]})");
  const testing::ProcessResult dive = testing::GameProcess{.seconds = 14,
                                                           .store = folder / "save.db",
                                                           .scenario = folder / "s.json",
                                                           .trace = folder / "dive.jsonl"}
                                          .Run();
  ASSERT_EQ(dive.exitCode, 0) << dive.output;
  // Set as the land scene starts and again once the player, ashore, has control (the same goal).
  const std::vector<std::string> back = {R"(goal.set {"step":1,"missing":200})",
                                         R"(goal.set {"step":1,"missing":200})"};
  EXPECT_EQ(TutorialSinceTheLastLandStart(folder / "dive.jsonl"), back);

  const testing::ProcessResult restart =
      testing::GameProcess{
          .seconds = 3, .store = folder / "save.db", .trace = folder / "restart.jsonl"}
          .Run();
  ASSERT_EQ(restart.exitCode, 0) << restart.output;
  const std::vector<std::string> again = TutorialSinceTheLastLandStart(folder / "restart.jsonl");
  ASSERT_FALSE(again.empty());
  EXPECT_THAT(again, ::testing::Each(R"(goal.set {"step":1,"missing":200})"));
}

}  // namespace
}  // namespace sushi
