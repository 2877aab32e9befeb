#pragma once

#include <memory>
#include <string>

#include "cranwork/runtime/value_records.h"
#include "game/ui/screens/ui_screen.h"

namespace qf {
class SignalBus;
}

namespace qf::cranwork {
class Content;
class Currency;
class CurrencyManager;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class CardView;
class CurrencyService;
class FloatingTextService;
class I18N;
class IAdvertiseManager;
class LoadingButton;
class ScreenManager;

struct MultiplyRewardScreenData {
  std::string titleKey;
  /// Before the multiplication.
  cranwork::CurrencyAmount reward;
  std::string placementId;
  /// Below 1 counts as 1.
  float multiplier = 1;
  /// Runs whenever a reward is collected.
  Action onCollectRewards;
  /// Pearls for the multiplied reward; 0 or less offers an advert instead.
  int cost = 0;
};

class MultiplyRewardScreenController final : public ScreenController<MultiplyRewardScreenData> {
 public:
  using ScreenController::ScreenController;

  [[nodiscard]] std::string TitleText() const;
  [[nodiscard]] const std::string& PlacementId() const { return data().placementId; }
  [[nodiscard]] const std::string& CurrencyId() const { return data().reward.currencyId; }
  [[nodiscard]] double CurrencyAmount() const { return data().reward.currencyAmount; }
  [[nodiscard]] const cranwork::CurrencyAmount& Reward() const { return data().reward; }
  [[nodiscard]] float Multiplier() const { return data().multiplier < 1 ? 1 : data().multiplier; }
  [[nodiscard]] int ExtraRewardCost() const { return data().cost; }
  void OnCollectRewards() const { CallIfSet(data().onCollectRewards); }

 private:
  Injected<I18N> m_i18n{this};
};

/// One reward, taken plain, or multiplied for an advert or for pearls. A showing collects once at most: every way
/// out of it ends in one collect, or in none.
class MultiplyRewardScreen final : public UIScreenWith<MultiplyRewardScreenController> {
 public:
  static constexpr const char* kUnableToWatchTitleKey = "screen.generic.unable_to_watch_ad_title";
  static constexpr const char* kFailedToWatchDescKey = "screen.generic.failed_to_watch_ad_description";
  static constexpr const char* kNoInternetConnectionTitleKey = "screen.generic.no_internet_connection_title";
  static constexpr const char* kNoInternetConnectionDescKey = "screen.generic.no_internet_connection_description";
  static constexpr const char* kBuyRewardDescriptionKey = "screen.multiply_reward.confirm_purschase.description";
  static constexpr const char* kHardCurrencyId = "hard_currency";

  void Describe(Fields& f) override;

 private:
  void OnInit() override;
  void OnBeforeShow() override;
  void OnBeforeHide() override;

  void Collect();
  void MultipliedCollect();
  void PaidCollect();
  void OnAdvertFailed(int errorCode);
  /// Multiplied, for this showing only: an answer that comes after another showing began pays nothing.
  [[nodiscard]] std::function<void()> MultipliedOnce();
  [[nodiscard]] double MultipliedAmount() const { return controller().CurrencyAmount() * controller().Multiplier(); }

  Handle<Text> m_titleText;
  Handle<CardView> m_cardView;
  Handle<Button> m_collectButton;
  Handle<LoadingButton> m_multipliedButton;
  Handle<Text> m_multipliedText;
  Handle<Text> m_priceText;
  Handle<Image> m_multipliedImage;

  std::shared_ptr<cranwork::Currency> m_currency;
  double m_amountToReceive = 0;
  /// Counts the showings, so that a late answer of an earlier one is known.
  int m_showing = 0;
  bool m_collected = false;

  Injected<IAdvertiseManager> m_advertiseManager{this};
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<AssetService> m_assetService{this};
  Injected<ScreenManager> m_screens{this};
  Injected<FloatingTextService> m_floatingTexts{this};
  Injected<SignalBus> m_signalBus{this};
  Injected<I18N> m_i18n{this};
};

}  // namespace qf::game
