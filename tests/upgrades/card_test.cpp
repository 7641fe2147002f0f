/*
 * Checks when a card counts as unlocked and how its lock overlay follows. The tests call Upd
 * directly with a zero-based level, so no purchase is involved: a RequirementList compares its
 * entries with the levels those calls left on other cards, and Available picks the list by the
 * card's own level. Launch has to come first, because it creates the cards.
 */
#include "upgrades/card.h"

#include <gtest/gtest.h>

#include "upgrades/upgrades_scene.h"

namespace sushi {
namespace {

using testing::UpgradesScene;

class CardRequirements : public UpgradesScene {};

TEST_F(CardRequirements, AListIsDoneWhenEveryOtherCardShowedItsLevel) {
  Launch();
  speed->Upd(2, 5, 0);
  capacity->Upd(1, 5, 0);
  struct Case {
    const char* name;
    RequirementList list;
    bool done;
  };
  // One unmet entry fails the whole list. An empty handle fails too, even though its entry asks
  // for no more than level 0.
  const std::vector<Case> cases = {
      {"empty", {}, true},
      {"speed 2", {{{Handle<Card>(*speed), 2}}}, true},
      {"speed 3", {{{Handle<Card>(*speed), 3}}}, false},
      {"speed 2 and capacity 1", {{{Handle<Card>(*speed), 2}, {Handle<Card>(*capacity), 1}}}, true},
      {"speed 2 and capacity 2",
       {{{Handle<Card>(*speed), 2}, {Handle<Card>(*capacity), 2}}},
       false},
      {"a card that is gone", {{{Handle<Card>(), 0}}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.list.done(), c.done) << c.name;
}

TEST_F(CardRequirements, ALevelWithoutItsOwnListBeforeTheLastNeedsNothing) {
  Launch();
  struct Case {
    int level;
    bool available;
  };
  // Speed shows level 0; the dive card's lists need speed 2, speed 3 and (never read) speed 99.
  for (const Case& c :
       {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}, Case{-1, true}}) {
    dive->Upd(c.level, 5, 0);
    EXPECT_EQ(dive->Available(), c.available) << "dive level " << c.level;
  }
}

TEST_F(CardRequirements, ALockedCardFadesItsOverlayInAndAtTheLastLevelNeverShowsIt) {
  Launch();
  dive->Upd(0, 5, 0);
  StepFrames(3);
  // BuildCard leaves the overlay at 0.5, so a value strictly between 0.5 and 1 shows a fade under
  // way, not a jump.
  EXPECT_GT(dive->lockGroup->alpha(), 0.5f);
  EXPECT_LT(dive->lockGroup->alpha(), 1.0f);
  StepFrames(12);  // 0.25 s
  EXPECT_FLOAT_EQ(dive->lockGroup->alpha(), 1.0f);
  dive->Upd(4, 5, 0);
  StepSeconds(0.25);
  EXPECT_FLOAT_EQ(dive->lockGroup->alpha(), 0.0f);
  EXPECT_EQ(Texts(*dive), "Level 5 MAX");
}

}  // namespace
}  // namespace sushi
