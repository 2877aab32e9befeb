/*
 * Opens the common dialogs one by one and checks what their buttons, the back key, a pause and
 * elapsed time do to them. Each callback adds a note to a shared string, so a single comparison
 * shows which ran, how often and in what order. Settle() lets the dialogs finish their motion
 * before the test looks at what is still shown.
 */
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/dialogs/idfa_screen.h"
#include "game/ui/dialogs/information_screen.h"
#include "game/ui/dialogs/processing_screen.h"
#include "game/ui/dialogs/prompt_notification_screen.h"
#include "game/ui/dialogs/rate_the_app_screen.h"
#include "game/ui/dialogs/reward_screen.h"
#include "game/ui/dialogs/sums_screen.h"
#include "support/test_screens.h"

namespace qf::game {
namespace {

using Dialogs = TestScreens;

TEST_F(Dialogs, AMessageHasOneButtonAndIgnoresBack) {
  // With no cancel callback there is no cancel button, and the back key has nothing to call.
  // Automatic hiding is off, so the dialog is still shown after its confirmation.
  screens().Open<GenericScreen>({.title = "Hello", .onConfirm = Note("confirm"), .automaticallyHide = false});
  Settle();
  EXPECT_FALSE(At("GenericScreen/cancel").isActive());
  EXPECT_EQ(TextAt("GenericScreen/confirm/label"), "Confirm");
  Back();
  Press("GenericScreen/confirm");
  Settle();
  EXPECT_EQ(calls, "confirm");
  EXPECT_TRUE(screens().IsShown<GenericScreen>());
  // The title has no entry among the texts and is logged as missing, in lower case; taking it from
  // the log shows that the title was looked up as a key.
  EXPECT_TRUE(log.TakeMissingTexts({"hello"}));
}

TEST_F(Dialogs, BackCancelsOnceAndAPauseConfirms) {
  const GenericScreenData question{
      .onConfirm = Note("confirm"), .onCancel = Note("cancel"), .closeOnApplicationPause = true};
  screens().Open<GenericScreen>(question);
  Settle();
  Back();
  // The second press and the pause come while the dialog is already closing. Neither may call back
  // again, so a single "cancel" remains.
  Back();
  app.SetPaused(true);
  app.SetPaused(false);
  Settle();
  EXPECT_EQ(TakeCalls(), "cancel");

  screens().Open<GenericScreen>(question);
  // A pause while the dialog is open counts as a confirmation and closes it at once, without
  // Settle().
  app.SetPaused(true);
  EXPECT_EQ(TakeCalls(), "confirm");
  EXPECT_FALSE(screens().AnyScreenShown());
}

TEST_F(Dialogs, ADialogShownAgainTellsWhatItsButtonNowDoes) {
  screens().Open<GenericScreen>({.title = "first", .onConfirm = Note("first")});
  // The second opening replaces the data of the first, whose callback must never run. Its own
  // callback opens the dialog a third time from within the press, and the closing that belongs to
  // this press must not hide the newly opened one.
  screens().Open<GenericScreen>({.title = "second", .onConfirm = [this] {
                                   screens().Open<GenericScreen>({.title = "third"});
                                   Note("second")();
                                 }});
  EXPECT_EQ(TextAt("GenericScreen/title"), "second");
  Press("GenericScreen/confirm");
  Settle();
  EXPECT_EQ(calls, "second");
  EXPECT_TRUE(screens().IsShown<GenericScreen>());
  EXPECT_EQ(TextAt("GenericScreen/title"), "third");
  EXPECT_TRUE(log.TakeMissingTexts({"first", "second", "third"}));
}

TEST_F(Dialogs, RewardAndInformationCallBackWhateverHidesThem) {
  // The amount is cut and not rounded: 25.9 shows as 25.
  screens().Open<RewardScreen>({.currencyAmount = 25.9, .onConfirm = Note("reward")});
  screens().Open<InformationScreen>({.onContinue = Note("information")});
  EXPECT_EQ(TextAt("RewardScreen/amount"), "25");
  EXPECT_FALSE(At("InformationScreen/picture").isActive());
  Press("InformationScreen/continue");
  Settle();
  Back();
  // The first press closes the reward, which calls back as if it had been confirmed; the second
  // finds nothing to close and adds no note.
  Back();
  EXPECT_EQ(calls, "information reward");
}

TEST_F(Dialogs, ProcessingCyclesItsDotsUntilItsDelayIsOver) {
  screens().Open<ProcessingScreen>({.hideDelay = 3, .localizationKey = "wait"});
  // All three dots are in the text at each step and the surplus ones are fully transparent, which
  // keeps the line's width steady. After three visible dots the cycle passes through none and
  // starts again.
  for (const char* text : {"wait .<color=#0000>..</color>", "wait ..<color=#0000>.</color>", "wait ...",
                           "wait <color=#0000>...</color>", "wait .<color=#0000>..</color>"}) {
    EXPECT_EQ(TextAt("ProcessingScreen/message"), text);
    // Five steps of 0.53 seconds make 2.65, just short of the delay of 3, so the screen must still
    // be there after the loop.
    StepSeconds(0.53);
  }
  EXPECT_TRUE(screens().AnyScreenShown());
  Settle();
  EXPECT_FALSE(screens().AnyScreenShown());

  screens().Open<ProcessingScreen>({.hideDelay = 1});
  // Opening it again without a delay cancels the earlier delay of 1 second: five seconds later the
  // screen is still shown, and the back key has not hidden it either.
  screens().Open<ProcessingScreen>({});
  Back();
  StepSeconds(5);
  EXPECT_TRUE(screens().AnyScreenShown());
  EXPECT_TRUE(log.TakeMissingTexts({"wait"}));
}

TEST_F(Dialogs, APromptIsHiddenOnlyByItsCallerOrByBack) {
  screens().Open<PromptNotificationScreen>(
      {.backgroundName = "notifications", .onConfirm = Note("yes"), .onCancel = Note("no")});
  Press("PromptNotificationScreen/confirm");
  Press("PromptNotificationScreen/cancel");
  Settle();
  // Both buttons have called back and the prompt is still open. Back then calls the cancel
  // callback once more, hence the second "no", and hides it.
  Back();
  Settle();
  EXPECT_EQ(calls, "yes no no");
  EXPECT_FALSE(screens().AnyScreenShown());
}

TEST_F(Dialogs, SumsOffersOkOnlyOnceItHasCountedUp) {
  screens().Open<SumsScreen>({.previousValue = 1000, .valueToAdd = 500, .onPostSums = Note("summed")});
  EXPECT_EQ(TextAt("SumsScreen/total"), "x1000");
  // After 1 second the count is under way and the button is hidden; after 2.5 seconds in all it
  // has reached 1000 + 500 = 1500 and the button can be pressed.
  StepSeconds(1);
  EXPECT_NE(TextAt("SumsScreen/total"), "x1000");
  EXPECT_FALSE(At("SumsScreen/ok").isActive());
  StepSeconds(1.5);
  EXPECT_EQ(TextAt("SumsScreen/total"), "x1500");
  Press("SumsScreen/ok");
  EXPECT_EQ(calls, "summed");
}

TEST_F(Dialogs, TheOffersCloseAfterTheirAnswer) {
  // Stands in for the platform's review service. The request inside the app reports failure at
  // once, so the screen has to turn to the store page, which is what gets counted.
  struct Review : IAppReview {
    int asked = 0;
    bool ShouldAskForReview() const override { return true; }
    void AskReviewInApp(std::function<void(bool)> onProcessFinished) override { onProcessFinished(false); }
    void AskReviewOnStorePage() override { ++asked; }
  } review;
  // Bound before the screen opens, so that the screen finds this service when it resolves one.
  app.scenes().container().BindInstance<IAppReview>(review);
  screens().Open<RateTheAppScreen>();
  screens().Open<IDFAScreen>();
  Press("IDFAScreen/request");
  Press("RateTheAppScreen/confirm");
  Settle();
  EXPECT_EQ(review.asked, 1);
  EXPECT_FALSE(screens().AnyScreenShown());
}

}  // namespace
}  // namespace qf::game
