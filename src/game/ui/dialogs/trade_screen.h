#pragma once

#include <string>

#include "cranwork/runtime/event.h"
#include "cranwork/runtime/value_records.h"
#include "game/ui/screens/ui_screen.h"

namespace qf {
class Slider;
}

namespace qf::cranwork {
class CurrencyManager;
class IEventManager;
class UpgradeableCurrency;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class AudioManager;
class I18N;

/// One side of a trade: a card, and below it how much of that the player has.
class UITradeObject final : public Component {
 public:
  void Describe(Fields& f) override;

  void SetData(const cranwork::CurrencyAmount& offered);

 private:
  void ShowProgress(const cranwork::UpgradeableCurrency& card);

  Handle<Node> m_cardSlot;
  Handle<Slider> m_cardProgress;
  Handle<Text> m_cardProgressText;
  Handle<Node> m_regularContainer;
  Handle<Image> m_currencyIcon;
  Handle<Text> m_ownedText;
  Injected<cranwork::CurrencyManager> m_currencies{this};
  Injected<AssetService> m_assetService{this};
  Injected<I18N> m_i18n{this};
};

struct TradeScreenData {
  /// What the player gives, and gets.
  cranwork::CurrencyAmount input;
  cranwork::CurrencyAmount output;
  /// The premium offer: this many times the output, for that price.
  int hardCurrencyCost = 0;
  int multiplier = 0;
  Action onTrade;
  /// The dialog stays.
  Action onPremium;
  Action onCancel;
};

class TradeScreenController final : public ScreenController<TradeScreenData> {
 public:
  using ScreenController::ScreenController;

  /// Why the exchange would be refused now, or nothing.
  [[nodiscard]] cranwork::Refused TradeRefusal() const;
  [[nodiscard]] bool HasPremiumOffer() const;

 private:
  Injected<cranwork::IEventManager> m_eventManager{this};
};

class TradeScreen final : public UIScreenWith<TradeScreenController> {
 public:
  static constexpr const char* kTooFewKey = "screen.trade.too_few";

  void Describe(Fields& f) override;

 private:
  void OnInit() override;
  void Populate() override;

  Handle<UITradeObject> m_input;
  Handle<UITradeObject> m_output;
  Handle<Button> m_tradeButton;
  Handle<Button> m_premiumButton;
  Handle<Button> m_cancelButton;
  Handle<Text> m_costText;
  Handle<Text> m_multiplierText;
  /// While the buttons are grey, why.
  Handle<Text> m_reasonText;
  std::string m_soundEvent;
  Injected<cranwork::CurrencyManager> m_currencies{this};
  Injected<I18N> m_i18n{this};
  Injected<AudioManager> m_audioManager{this};
};

}  // namespace qf::game
