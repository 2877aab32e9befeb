#pragma once

#include "base/lifetime.h"
#include "game/tutorials/tutorial.h"

namespace qf::game {

class IAppReview;
class ScreenManager;

/// Asks for a review of the game through the platform's flow, and offers the store's page when that flow fails. It
/// points at nothing, and a player whose review may not be asked is asked nothing.
class RateTheAppTutorial final : public Tutorial<RateTheAppTutorialData> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
  void FirstStep(const FinishCallback& finishCallback);
  /// Ends the run in the frame of the outcome; the store's screen, after a failure, stays up on its own.
  void AskedReviewInApp(bool success, const FinishCallback& finishCallback);

  Injected<ScreenManager> m_screenManager{this};
  Injected<IAppReview> m_appReviewManager{this};
  /// The flow may answer after the scene has gone.
  Lifetime m_lifetime;
};

}  // namespace qf::game
