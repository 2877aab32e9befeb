#pragma once

#include <functional>

#include "base/lifetime.h"
#include "engine/inject/container.h"
#include "engine/inject/injected.h"
#include "engine/scene/routine.h"
#include "game/ui/dialogs/rate_the_app_screen.h"

namespace qf::vendors {
class IReviewFlow;
}

namespace qf::game {

class SettingsManager;

/// Asks the player to review the game: in the game through the platform's flow, or on the store's page, whose
/// address is the setting "app_link_url". One review runs at a time.
class AppReviewManager final : public Injectable, public IAppReview, public IDisposable {
 public:
  static constexpr std::string_view kDefaultAppLinkUrl = "https://quillfens.example/store";

  explicit AppReviewManager(Container& container);
  void Dispose() override { m_lifetime.End(); }

  [[nodiscard]] bool ShouldAskForReview() const override;
  void AskReviewInApp(std::function<void(bool result)> onProcessFinished) override;
  /// Opens only an http or https address.
  void AskReviewOnStorePage() override;

 private:
  Routine AskReview();
  void FinishAskingReview(bool result);

  Injected<SettingsManager> m_settings{this};
  /// None where the platform cannot show the flow.
  vendors::IReviewFlow* m_reviewManager = nullptr;
  bool m_askingReview = false;
  std::function<void(bool)> m_onProcessFinished;
  Lifetime m_lifetime;
};

}  // namespace qf::game
