#pragma once

#include "game/ui/screens/ui_screen.h"

namespace qf::game {

/// Bound by whoever talks to the app store.
class IAppReview {
 public:
  virtual ~IAppReview() = default;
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
