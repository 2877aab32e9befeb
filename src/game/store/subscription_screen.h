#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/time.h"
#include "engine/inject/injected.h"
#include "game/ui/screens/ui_screen.h"
#include "game/world/vip_collector.h"

namespace qf {
class SignalBus;
class Slider;
}  // namespace qf

namespace qf::cranwork {
class CurrencyManager;
class RewardManager;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class CardView;
class CollectorPanel;
class I18N;
class IStoreManager;
class PurchaseService;
class ScreenManager;
class SettingsManager;

struct SubscriptionScreenData {
  /// The VIP collector's panel.
  Handle<CollectorPanel> collectorPanel;
};

/// The VIP collector's cycle, as the subscription screen tells it.
class SubscriptionScreenController final : public ScreenController<SubscriptionScreenData> {
 public:
  using ScreenController::ScreenController;

  /// Milliseconds left of the VIP collector's current cycle; 0 without one.
  [[nodiscard]] double TimeRemainingForNextBatch() const;
  /// "1d 2h".
  [[nodiscard]] std::string DisplayableTimeRemainingForNextBatch() const;
};

/// What the club pays and costs, with its subscribe button; a member sees when the pearl clam is next ready, and may
/// move to the club on offer. A change of subscription closes it.
class SubscriptionScreen final : public UIScreenWith<SubscriptionScreenController> {
 public:
  static constexpr const char* SUBSCRIBED_TITLE_KEY = "screen.subscription.subscribed.title";
  static constexpr const char* UNSUBCRIBED_TITLE_KEY = "screen.subscription.unsubscribed.title";
  static constexpr const char* UNSUBCRIBED_DESCRIPTION_KEY = "screen.subscription.unsubscribed.description";
  static constexpr const char* UNSUBCRIBED_DESCRIPTION_FIRST_TIME_KEY =
      "screen.subscription.unsubscribed.description.first_time_subscriber";
  static constexpr const char* UNSUBCRIBED_DESCRIPTION_SKIP_ADS_KEY =
      "screen.subscription.unsubscribed.description.skip_ads";
  static constexpr const char* SUBSCRIBED_READY_TO_COLLECT_NO_TIME = "screen.subscription.subscribed.ready.alternative";
  static constexpr const char* SUBSCRIBED_DESCRIPTION_TEXT_KEY_NO_TIME =
      "screen.subscription.subscribed.description.alternative";
  static constexpr const char* BUTTON_SUBSCRIBED_KEY = "screen.subscription.subscribed.button";
  /// A line of what the club gives, marked with a tick: a hyphen there was read as a minus, a loss of pearls.
  static constexpr const char* REWARD_DESCRIPTION_FORMAT = "<sprite=ui/icons/icon_tick> {0} {1} {2}";

  void Describe(Fields& f) override;
  void OnFrame() override;

  /// The number in "every {0} hours": whole hours from one hour up, minutes below that.
  [[nodiscard]] static double PayoutInterval(Millis interval);

 private:
  void OnInit() override;
  void Populate() override;

  void SetButtonStates();
  void SetSubscribedDescription();
  /// What a member has, beside the clam, and how far the clam is from opening.
  void ShowMembership();
  /// Empty ids stand for the VIP collector's payout and the subscription of this screen.
  void SetDescriptionStringBuilder(std::string_view rewardId, std::string_view subscriptionId);
  void SetRewardStringBuilder(std::string_view rewardId, std::string_view subscriptionId);
  /// A line for each amount that the reward rolls with that seed, and one for the adverts skipped.
  [[nodiscard]] std::string RewardLines(std::string_view rewardId, std::string_view subscriptionId,
                                        std::int32_t seed) const;
  [[nodiscard]] std::string UpgradeDescription();
  void InitiatePurchase();
  void UpdateSubscription();

  Handle<Text> m_titleText;
  Handle<Text> m_descriptionText;
  Handle<Button> m_confirmButton;
  Handle<Text> m_confirmButtonText;
  Handle<Button> m_closeButton;
  Handle<Button> m_declineButton;
  Handle<Button> m_upgradeButton;
  Handle<Node> m_saleBadge;
  Handle<Text> m_saleBadgeText;
  Handle<Image> m_image;
  Handle<CardView> m_firstTimeSubscriberCardView;
  /// Optional: what a member sees of the club's gifts (the whole block, and its lines), and the clam's cycle.
  Handle<Node> m_memberPerks;
  Handle<Text> m_memberPerksText;
  Handle<Slider> m_cycleBar;
  Injected<I18N> m_i18n{this};
  Injected<SignalBus> m_signals{this};
  Injected<AssetService> m_assetService{this};
  Injected<IStoreManager> m_storeManager{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<PurchaseService> m_purchaseService{this};
  Injected<cranwork::RewardManager> m_rewardManager{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<ScreenManager> m_screenManager{this};
  /// Fixed for the life of the screen.
  std::string m_currentSubscriptionId;
  bool m_subscribed = false;
  std::string m_description;
  std::string m_rewardLines;
};

}  // namespace qf::game
