/*
 * Presses buttons by control name through ClickControl and checks which one reacts and with which
 * events. Named builds a button whose down, up and click each add a line to the journal, so a test
 * can compare the full sequence of events. The cases cover choosing among buttons of one name,
 * buttons that may not be clicked, and a button whose state changes in the middle of a press.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_group.h"
#include "support/engine_fixture.h"

// Named controls: a scenario presses a button by its name, as a tap on it would.

namespace sushi {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class UiButtonTest : public testing::EngineTest {
 protected:
  // The control name and the journal name are separate so that several buttons can share the name
  // being pressed and still be told apart in the journal.
  UiButton& Named(const std::string& controlName, const std::string& journalName,
                  GameObject* parent = nullptr) {
    UiButton& button = engine.CreateObject(journalName, parent).AddComponent<UiButton>();
    button.controlName = controlName;
    button.onPointerDown.Subscribe(
        [this, journalName] { journal.push_back(journalName + ".down"); });
    button.onPointerUp.Subscribe([this, journalName] { journal.push_back(journalName + ".up"); });
    button.onClick.Subscribe([this, journalName] { journal.push_back(journalName + ".click"); });
    return button;
  }

  std::vector<std::string> journal;
};

TEST_F(UiButtonTest, ClickControlTapsTheButtonOfThatName) {
  Named("CloseUpgrades", "close");
  Named("OpenUpgrades", "open");
  EXPECT_TRUE(ClickControl(engine, "OpenUpgrades"));
  EXPECT_THAT(journal, ElementsAre("open.down", "open.up", "open.click"));
}

TEST_F(UiButtonTest, ClickControlFindsNothingToClick) {
  struct Case {
    std::string name;
    std::string pressed;
    std::function<void(UiButton&)> set;
  };
  const Case cases[] = {
      {"an unknown name", "Missing", [](UiButton&) {}},
      {"the empty name", "", [](UiButton& b) { b.controlName.clear(); }},
      {"a button that is not interactable", "Buy", [](UiButton& b) { b.isInteractable = false; }},
      {"a button in a group that is not interactable", "Buy",
       [](UiButton& b) { b.gameObject().AddComponent<UiGroup>().isInteractable = false; }},
      {"an inactive button", "Buy", [](UiButton& b) { b.gameObject().SetActive(false); }},
      {"a disabled button", "Buy", [](UiButton& b) { b.setEnabled(false); }},
  };
  for (const Case& c : cases) {
    // A new engine for each case, so that a state set by one case does not reach the next.
    Engine local;
    UiButton& button = local.CreateObject("buy").AddComponent<UiButton>();
    button.controlName = "Buy";
    int clicks = 0;
    button.onClick.Subscribe([&clicks] { ++clicks; });
    c.set(button);
    EXPECT_FALSE(ClickControl(local, c.pressed)) << c.name;
    EXPECT_EQ(clicks, 0) << c.name;
  }
}

TEST_F(UiButtonTest, ClickControlTakesTheFirstClickableButtonOfThatName) {
  // The first match in creation order is locked, so the search must go on past it instead of
  // giving up.
  Named("Buy", "locked").isInteractable = false;
  Named("Buy", "first");
  Named("Buy", "second");
  EXPECT_TRUE(ClickControl(engine, "Buy"));
  EXPECT_THAT(journal, ElementsAre("first.down", "first.up", "first.click"));
}

TEST_F(UiButtonTest, AGroupAboveDecidesWhetherItIsClickable) {
  GameObject& panel = engine.CreateObject("panel");
  UiGroup& group = panel.AddComponent<UiGroup>();
  UiButton& buy = Named("Buy", "buy", &panel);
  group.isInteractable = false;
  EXPECT_FALSE(buy.IsClickable());
  EXPECT_FALSE(buy.Tap());
  group.isInteractable = true;
  // A hidden panel that lets presses through is still clickable by name.
  group.blocksInput = false;
  group.setAlpha(0.0f);
  EXPECT_TRUE(buy.IsClickable());
  EXPECT_TRUE(ClickControl(engine, "Buy"));
  // One set of events: the refused Tap above left nothing in the journal.
  EXPECT_THAT(journal, ElementsAre("buy.down", "buy.up", "buy.click"));
}

TEST_F(UiButtonTest, AHandlerThatLocksTheButtonOnItsDownStopsTheClick) {
  UiButton& buy = Named("Buy", "buy");
  buy.onPointerDown.Subscribe([&buy] { buy.isInteractable = false; });
  // True although no click follows: the result says that a button was found and pressed, and the
  // up still comes so that the down is paired.
  EXPECT_TRUE(ClickControl(engine, "Buy"));
  EXPECT_THAT(journal, ElementsAre("buy.down", "buy.up"));
}

}  // namespace
}  // namespace sushi
