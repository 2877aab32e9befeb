#pragma once

#include <array>

#include "game/rewards/gacha_odds.h"
#include "game/store/store_items.h"

namespace qf::cranwork {
class Content;
class IEventManager;
class IStaticDataManager;
}  // namespace qf::cranwork

namespace qf::game {

class CardView;
class INotificationPermission;
class ServerClock;
class StoreItemTimerTrunkRequirement;

/// One line of what a trunk can hold at most: an icon and "Up to 120".
class UIStoreGachaItemInfo final : public Component {
 public:
  void Describe(Fields& f) override;

  void UpdateStoreGachaItemInfo(const SpriteRef& icon, std::string_view text);

 private:
  Handle<Image> m_gachaStoreItemInfoImage;
  Handle<Text> m_gachaStoreItemInfoText;
};

/// What the two trunk widgets share: the odds of their trunk, read anew when asked, and the lines drawn from them.
class UIStoreTrunkItem : public UIStoreItem {
 public:
  void Describe(Fields& f) override;

 protected:
  void OnEnabled() override;
  virtual void CalculateProbabilities();
  /// Cards, acorns, and glow when there are acorns.
  void SetStoreGachaItemInfos(const StoreGachaProbabilitiesCalculator::Table& odds);
  [[nodiscard]] StoreGachaProbabilitiesCalculator::Table Odds() const;

  /// 0 cards, 1 soft currency, 2 idle currency.
  std::vector<Handle<UIStoreGachaItemInfo>> m_uIStoreGachaItemInfos;
  Handle<Image> m_backgroundTitle;
  Handle<Image> m_backgroundItem;
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<CurrencyService> m_currencyService{this};
};

/// A trunk for pearls: its best amounts, three cards it may hold, and its odds behind the info button.
class UIStoreGachaItem final : public UIStoreTrunkItem {
 public:
  void Describe(Fields& f) override;
  void Setup(std::shared_ptr<StoreItem> storeItem) override;

  [[nodiscard]] Button& InfoButton() const;

 private:
  void RefreshReward() override;
  void RefreshRequirement() override;
  void ShowConfirmPurchaseScreen() override;
  void CalculateProbabilities() override;
  void SetStoreGachaItemOdds(const StoreGachaProbabilitiesCalculator::Table& odds);
  void ShowOdds();

  Color m_legemdaryColor{97 / 255.0f, 132 / 255.0f, 168 / 255.0f};
  Color m_goldColor{153 / 255.0f, 76 / 255.0f, 16 / 255.0f};
  Handle<Image> m_backgroundInfo;
  Handle<Image> m_backgroundChance;
  Handle<Node> m_particleSystem;
  /// 0 a common or shop card, 1 a rare one, 2 an epic one.
  std::vector<Handle<CardView>> m_featuredCardViews;
  Handle<Button> m_infoButton;
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
};

/// The timed trunk: free to open once its time is up, and earlier for pearls from a given stage on.
class UIStoreTimedGachaItem final : public UIStoreTrunkItem {
 public:
  enum class TrunkState { ReadyToCollect, ReadyToSpeedUp, Unavailable };

  static constexpr int REQUEST_AUTH_TIME_INTERVAL = 86400;
  static constexpr int REQUEST_AUTH_TOTAL_ATTEMPTS = 3;
  static constexpr std::string_view REQUEST_AUTH_ATTEMPTS_KEY = "push_notification_attempts";
  static constexpr std::string_view REQUEST_AUTH_LAST_DATE_KEY = "push_notification_last_auth_request";
  static constexpr std::string_view TIMER_TRUNK_SINK_MIN_STAGE_KEY = "min_stage_timed_gacha_hc_sink";
  static constexpr std::string_view BUTTON_SPEED_UP_TEXT_KEY = "screen.store.category_time_trunk_speed_up";
  static constexpr std::string_view TIME_REMAINING_TEXT_KEY = "screen.store.category_time_trunk_time_remaining";

  void Describe(Fields& f) override;
  void Setup(std::shared_ptr<StoreItem> storeItem) override;

  [[nodiscard]] TrunkState state() const { return m_state; }
  [[nodiscard]] Button& CollectButton() const;

 private:
  void OnEnabled() override;
  void OnFrame() override;
  void RefreshReward() override;
  void RefreshRequirement() override;
  void ShowConfirmPurchaseScreen() override;
  void SetTrunkState(TrunkState state);
  void OnDisabledCallback();
  void ConsumeItem();
  void ForceClaim();
  void OnConsume(bool success);
  void AskForNotifications(std::string_view background, std::string_view description, bool canCancel);

  Handle<Text> m_buttonText;
  Handle<Text> m_costText;
  Handle<MultiColorButton> m_collectButton;
  Handle<Node> m_speedUpContainer;
  Injected<cranwork::Content> m_content{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<ServerClock> m_serverClock{this};
  Injected<INotificationPermission> m_notificationPermission{this};

  TrunkState m_state = TrunkState::Unavailable;
  StoreItemTimerTrunkRequirement* m_itemRequirement = nullptr;
  int m_minStage = 0;
};

}  // namespace qf::game
