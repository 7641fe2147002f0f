/*
 * Builds one notice on a canvas in an otherwise empty engine, calls ShowProgress and ShowWiped
 * directly in place of a real hold, and steps frames to let the message's time pass. The results
 * are read from the group's alpha, the label and the bar.
 */
#include "content/looks/reset_notice.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

// The reset corner's notice: what it shows for a hold's progress and after the wipe, and when it
// goes away.

namespace sushi {
namespace {

class ResetNoticeTest : public ::testing::Test {
 protected:
  // Counts 60 frames to a second; adding 0.5 rounds to the nearest frame, so 0.5 seconds is 30
  // steps.
  void StepSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine.Step();
  }
  float Alpha() const { return notice.group->alpha(); }
  const std::string& Text() const { return notice.label->text; }
  bool IsBarShown() const { return notice.bar->activeSelf(); }

  // Members are built in the order declared: the canvas needs the engine and the notice needs the
  // canvas, so keep this order.
  Engine engine;
  Canvas& canvas = engine.CreateObject("canvas").AddComponent<Canvas>();
  ResetNotice& notice = BuildResetNotice(canvas.gameObject());
};

// No frame is stepped here, so ShowProgress has to change the notice at once.
TEST_F(ResetNoticeTest, ShowsTheHoldsBarWhileItFillsAndNothingOnceItEmpties) {
  EXPECT_EQ(Alpha(), 0.0f) << "hidden until a hold";
  notice.ShowProgress(0.4f);
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_EQ(Text(), ResetNotice::kHoldText);
  EXPECT_TRUE(IsBarShown());
  EXPECT_FLOAT_EQ(notice.fill->fillAmount(), 0.4f);
  notice.ShowProgress(0.0f);
  EXPECT_EQ(Alpha(), 0.0f);
  // The box takes no press, shown or not.
  EXPECT_FALSE(UiGroup::EffectAt(notice.gameObject()).blocksInput);
}

TEST_F(ResetNoticeTest, TheMessageOutlastsTheEmptiedHoldAndFadesAfterItsTime) {
  notice.ShowProgress(0.9f);
  notice.ShowWiped();
  notice.ShowProgress(0.0f);  // a late report of the ended hold
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_EQ(Text(), ResetNotice::kWipedText);
  EXPECT_FALSE(IsBarShown());
  StepSeconds(notice.messageSeconds - 0.1);
  EXPECT_EQ(Alpha(), 1.0f);
  // Now 0.4 seconds past the message's time, which leaves room for the fade to finish.
  StepSeconds(0.5);
  EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(ResetNoticeTest, ANewHoldDuringTheMessageShowsItsBarAndIsNotHiddenByTheOldTimer) {
  notice.ShowWiped();
  StepSeconds(1.0);
  notice.ShowProgress(0.2f);
  EXPECT_EQ(Text(), ResetNotice::kHoldText);
  EXPECT_TRUE(IsBarShown());
  StepSeconds(2.0);
  EXPECT_EQ(Alpha(), 1.0f) << "the message's timer went with it";
}

}  // namespace
}  // namespace sushi
