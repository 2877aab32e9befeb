#pragma once

#include <functional>

#include "game/ui/screens/ui_screen.h"

namespace qf::game {

/// Bound by whoever talks to the app store.
class IAppReview {
 public:
  virtual ~IAppReview() = default;
  /// False where the player's store currency is one for which no review is asked in the game.
  [[nodiscard]] virtual bool ShouldAskForReview() const = 0;
  /// Runs the platform's review inside the game and tells the outcome once; false at once while one runs.
  virtual void AskReviewInApp(std::function<void(bool result)> onProcessFinished) = 0;
  virtual void AskReviewOnStorePage() = 0;
};

class RateTheAppScreen final : public UIScreen {
 public:
  void Describe(Fields& f) override;

 private:
  void OnInit() override;

  Handle<Button> m_confirmButton;
  Injected<IAppReview> m_appReview{this};
};

}  // namespace qf::game
