/*
 * Waits for the end of the frame, asks for a review if the review service allows it, and opens a
 * screen of the game's own when the answer is a failure.
 */
#include "game/tutorials/rate_the_app_tutorial.h"

#include "engine/scene/routine.h"
#include "game/ui/dialogs/rate_the_app_screen.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {

void RateTheAppTutorial::TutorialAction(FinishCallback finishCallback) {
  Later(EndOfFrame(), [this, finishCallback] { FirstStep(finishCallback); });
}

void RateTheAppTutorial::FirstStep(const FinishCallback& finishCallback) {
  if (!m_appReviewManager->ShouldAskForReview()) return finishCallback();
  // The guard ties the answer to m_lifetime, because the callback uses this and may come late.
  m_appReviewManager->AskReviewInApp(
      m_lifetime.Guard([this, finishCallback](bool success) { AskedReviewInApp(success, finishCallback); }));
}

void RateTheAppTutorial::AskedReviewInApp(bool success, const FinishCallback& finishCallback) {
  if (!success) m_screenManager->Open<RateTheAppScreen>();
  finishCallback();
}

}  // namespace qf::game
