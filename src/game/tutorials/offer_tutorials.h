#pragma once

#include <string_view>

#include "base/subscription.h"
#include "engine/scene/handle.h"
#include "game/tutorials/tutorial.h"

// The lessons of what is paid for or watched: a special offer's button, the club's collector, the store tab for a
// first purchase, and the advert that doubles the income.
namespace qf::cranwork {
class IEventManager;
}

namespace qf::game {

class BottomNotificationsHelper;
class CollectorPanel;
class FeedbackManager;
class IStoryActivity;
class PurchaseService;
class SettingsManager;
class UIMenuButtons;
class UISpecialOfferButton;
class UIStoreScreen;
struct GeneratorPanelManager;

/// Once nothing else holds the player's attention, draws it to the offer's button in the dock, with the offer's scene
/// (or the promotion's) before; the tap ends the run, and the button opens the offer. Until then every scene that
/// starts closes the screens.
class ClickOnSpecialOfferTutorial final : public Tutorial<ClickOnSpecialOfferTutorialData> {
 public:
  static constexpr std::string_view SHOULD_SHOW_PLOT_POINT_KEY = "show_special_offer_tutorial_plot_point";
  static constexpr std::string_view SHOULD_FORCE_CLICK_KEY = "force_click_special_offer_tutorial";
  static constexpr std::string_view PLOT_POINT_PREFIX = "tutorial_";
  static constexpr std::string_view PROMO_PLOT_POINT_ID = "tutorial_promo_offer";

  using Tutorial::Tutorial;

  /// Nothing is celebrated, shown or told, nor waits to be told. A missing service is not busy.
  [[nodiscard]] bool CanPlayMilestoneAnimation() const;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
  void FirstStep(double delay, FinishCallback finishCallback);
  void PointAtOffer(const FinishCallback& finishCallback);
  /// The first button in the dock of the record's offer; none without the dock's instantiator.
  [[nodiscard]] UISpecialOfferButton* FindButton() const;
  void PlayTutorialPlotPoint();
  void OnPlotPointSequenceStarted();

  Injected<ScreenManager> m_screenManager{this};
  Injected<BottomNotificationsHelper> m_notificationHelper{this};
  Injected<IStoryActivity> m_plotPointController{this};
  Injected<FeedbackManager> m_feedbackManager{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Subscription m_sequenceStarted;
};

/// Brings the club's collector into view with the club's scene, and points at it; its own tap opens the club. A
/// member, or a town without that collector, has nothing to learn.
class SubscriptionTutorial final : public Tutorial<SubscriptionTutorialData> {
 public:
  static constexpr std::string_view PLOTPOINT_KEY = "tutorial_stage_004_subscription";
  static constexpr float CAMERA_OFFSET = 3;

  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
  void FirstStep(double delay, FinishCallback finishCallback);
  [[nodiscard]] bool IsSubscribed() const;

  Injected<GeneratorPanelManager> m_generatorPanelManager{this};
  Injected<PurchaseService> m_purchaseService{this};
  Injected<SettingsManager> m_settingsReader{this};
  Handle<CollectorPanel> m_vipCollectorPanel;
};

/// Points at the store tab. The store's special offers hold no trunk that it could lead on to, so the run ends there.
class FirstTimeBuyerTutorial final : public Tutorial<FirstTimeBuyerTutorialData> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
  void SecondStep(int frames, const FinishCallback& finishCallback);

  Injected<UIMenuButtons> m_uiMenuButtons{this};
  Injected<ScreenManager> m_screenManager{this};
  Handle<UIStoreScreen> m_storeScreen;
};

/// Tells of the advert that doubles the income, then points at its button, whose own tap offers the advert.
class ClickOnBoostAdTutorial final : public Tutorial<ClickOnBoostAdTutorialData> {
 public:
  static constexpr std::string_view PLOTPOINT_KEY = "tutorial_boost_ad";

  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
  void FirstStep(double delay, FinishCallback finishCallback);

  Injected<BottomNotificationsHelper> m_notificationHelper{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
};

}  // namespace qf::game
