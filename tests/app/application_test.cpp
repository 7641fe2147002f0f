/*
 * Checks the JSON lines a started application writes to its trace. The traced tests set the sink
 * before Start, so startup events are captured too, and then call the engine's services directly
 * to provoke the lines they expect. The last test sets no sink and finds the event channel off.
 */
#include "app/application.h"

#include <gmock/gmock.h>

#include <limits>
#include <string>
#include <vector>

#include "content/level_data.h"
#include "platform/publisher.h"
#include "support/quiet_app.h"

// The trace of a run, event by event, as bots and tests read it.

namespace sushi {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// The shipped game started in a memory store.
class ApplicationTrace : public ::testing::Test {
 protected:
  // ASSERT_TRUE returns from the function it stands in, so this has to stay a void method.
  void Start() {
    std::string error;
    ASSERT_TRUE(LoadLevelData(std::string(SUSHI_TESTS_DIR) + "/../assets/level.json", level, error))
        << error;
    ASSERT_TRUE(testing::StartQuiet(app, Scenario{}, level));
  }

  LevelData level;
  Application app;
};

TEST_F(ApplicationTrace, EveryKindOfEventHasItsLine) {
  std::vector<std::string> lines;
  app.trace().SetSink([&lines](const std::string& line) { lines.push_back(line); });
  Start();
  app.Step();

  Store& store = app.engine().store();
  store.SetInt("money", 5);
  // The nearest float to 1.1 is about 1.10000002; the expected line wants the short form, not the
  // widened value.
  store.SetFloat("position_x", 1.1f);
  store.DeleteKey("money");
  store.DeleteAll();
  app.engine().publisher().GameFinished(true, 42);
  app.engine().log().LogError("broken");
  app.engine().events().Emit("carry", {{"count", 2}});
  app.Finish();

  const std::vector<std::string> expected = {
      R"({"frame":0,"t":0.0,"ev":"scene.load","name":"Game"})",
      R"({"frame":0,"t":0.0,"ev":"scene.active","name":"Game"})",
      R"({"frame":0,"t":0.0,"ev":"store.set","key":"money","value":5})",
      R"({"frame":0,"t":0.0,"ev":"store.set","key":"position_x","value":1.1})",
      R"({"frame":0,"t":0.0,"ev":"store.delete","key":"money"})",
      R"({"frame":0,"t":0.0,"ev":"store.clear"})",
      R"({"frame":0,"t":0.0,"ev":"sdk.finished","complete":true,"score":42})",
      R"({"frame":0,"t":0.0,"ev":"log","kind":"error","text":"broken"})",
      R"({"frame":0,"t":0.0,"ev":"carry","count":2})",
  };
  // Looks for each line on its own, so neither extra lines nor the order matter.
  for (const std::string& line : expected) EXPECT_THAT(lines, Contains(line));
}

TEST_F(ApplicationTrace, AFloatTheSaveRefusesIsLoggedAndTheKeyKeepsItsValue) {
  std::vector<std::string> lines;
  app.trace().SetSink([&lines](const std::string& line) { lines.push_back(line); });
  Start();
  Store& store = app.engine().store();
  store.SetFloat("position_x", 1.5f);
  // Drops the startup lines and the accepted write of 1.5. The exact comparison below then also
  // proves that the refused write leaves no "store.set" line.
  lines.clear();
  store.SetFloat("position_x", std::numeric_limits<float>::infinity());
  EXPECT_EQ(store.GetFloat("position_x"), 1.5f);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       R"({"frame":0,"t":0.0,"ev":"log","kind":"error","text":"The save refused )"
                       R"(inf for \"position_x\": only finite numbers are saved; the key keeps )"
                       R"(what it held"})"}));
}

// Senders such as the upgrades panel ask IsOn() before they build an event's fields, so without a
// sink they skip that work.
TEST_F(ApplicationTrace, GameEventsAreSilentWithoutATrace) {
  Start();
  EXPECT_FALSE(app.engine().events().IsOn());
}

}  // namespace
}  // namespace sushi
