#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "base/time.h"
#include "cranwork/economy/tags.h"
#include "cranwork/economy/trade.h"
#include "cranwork/runtime/saved_data.h"
#include "engine/inject/injected.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/template.h"

namespace qf {
class SignalBus;
}

namespace qf::cranwork {
class Content;
class IEventManager;
}  // namespace qf::cranwork

// Currency trades: from time to time the game offers to exchange a fixed amount of one currency for another.
namespace qf::game {

struct OnOrvikTimeSkipRemoveSignal;
class I18N;
class ScreenManager;
class ServerClock;
class SettingsManager;
class TradeRolls;
class TraderView;
class UIExplosionService;

/// A trade template. Its framework tag lists are not read here; the tag consumers say what may be given and received.
struct OrvikTradeData final : cranwork::TradeData {
  /// Its weight in the random pick.
  int _randomWeighting = 0;
  /// Seconds to wait after this trade before the next.
  int _delayToNextTrade = 0;
  cranwork::TagConsumerData _inputTagConsumerData;
  /// Its first tag also says whether the template belongs to the main game or to a live event.
  cranwork::TagConsumerData _outputTagConsumerData;

  void Describe(Fields& f) override;
};

/// Only supplies the trade manager's saved record; it makes no entity.
struct DummyTradeManagerData final : cranwork::StaticData, cranwork::IEntityData, cranwork::ISavedDataProvider {
  DummyTradeManagerData() { _isContentSpecific = true; }

  std::shared_ptr<cranwork::IEntityController> Create(cranwork::DependencyContainer& container) const override;
  std::shared_ptr<cranwork::ISavedData> CreateSavedData(const std::string& savedId,
                                                        cranwork::DependencyContainer& container) const override;
};

/// One rolled trade. A trade read back from the save has amounts and no template.
class OrvikTrade {
 public:
  OrvikTrade() = default;
  OrvikTrade(std::shared_ptr<const OrvikTradeData> data, cranwork::CurrencyAmount input,
             cranwork::CurrencyAmount output);

  [[nodiscard]] std::string staticDataId() const { return m_tradeData ? m_tradeData->id() : std::string(); }
  /// None after a restart.
  [[nodiscard]] const std::shared_ptr<const OrvikTradeData>& tradeData() const { return m_tradeData; }
  [[nodiscard]] const cranwork::CurrencyAmount& inputCurrencyAmount() const { return _inputCurrencyAmount; }
  [[nodiscard]] const cranwork::CurrencyAmount& outputCurrencyAmount() const { return _outputCurrencyAmount; }
  [[nodiscard]] Millis delayToNextTrade() const { return _delayToNextTrade; }

  /// Leaves the amount and logs for a multiplier of 0 or less.
  void MultiplierOutputCurrency(int multiplier);

  void Describe(Fields& f);

 private:
  std::shared_ptr<const OrvikTradeData> m_tradeData;
  cranwork::CurrencyAmount _inputCurrencyAmount;
  cranwork::CurrencyAmount _outputCurrencyAmount;
  /// Seconds.
  Millis _delayToNextTrade = 0;
};

class TradeManagerSavedData final : public cranwork::BaseSavedData {
 public:
  using BaseSavedData::BaseSavedData;

  [[nodiscard]] bool isActive() const { return m_isActive; }
  /// Server time; 0 for at once.
  [[nodiscard]] Millis nextAvailableTimestamp() const { return m_nextAvailableTimestamp; }
  [[nodiscard]] OrvikTrade& currentTrade() { return m_currentTrade; }
  [[nodiscard]] const std::string& currentStageId() const { return m_currentStageId; }
  /// The open trade, or none.
  [[nodiscard]] OrvikTrade* CurrentActiveTrade() { return m_isActive ? &m_currentTrade : nullptr; }

  void SetActive(bool isActive) { SetAndSave(m_isActive, isActive); }
  void SetNextAvailableTimestamp(Millis timestamp) { SetAndSave(m_nextAvailableTimestamp, timestamp); }
  void SetCurrentTrade(OrvikTrade trade) { SetAndSave(m_currentTrade, std::move(trade)); }
  void SetCurrentStageId(std::string stageId) { SetAndSave(m_currentStageId, std::move(stageId)); }
  void Reset() override;

  void Describe(Fields& f) override;

 private:
  bool m_isActive = false;
  Millis m_nextAvailableTimestamp = 0;
  OrvikTrade m_currentTrade;
  std::string m_currentStageId;
};

/// Runs the trades of the game scene: every 10 seconds it checks whether one is due and rolls it; while one is open
/// its button shows, in the HUD's balloons or in the town; the trade dialog carries out the player's choice. It binds
/// itself in the scene's container.
class TradeManager final : public Installer {
 public:
  static constexpr float TIME_BETWEEN_TRADE_CHECKS = 10;
  static constexpr std::string_view kSavedId = "TradeManager";

  void Describe(Fields& f) override;
  void InstallBindings(Container& container) override;

  [[nodiscard]] OrvikTrade* CurrentActiveTrade() const;
  /// False when nothing was accepted: no open trade, or the input is no longer held.
  bool AcceptActiveTrade(int multiplier);
  void RejectActiveTrade();
  void ForceNewTrade();
  void OpenTradeScreen();
  /// Asks first; pays the multiplied trade for hard currency, or leads to the store's pearls without enough.
  void AcceptPremiumTrade();

  /// Of the weights in order, the index that a draw from 0 to their total, both included, picks: the first whose
  /// running sum reaches it.
  [[nodiscard]] static std::size_t PickWeighted(const std::vector<int>& weights, int draw);

 private:
  void OnCreated() override;
  void OnStart() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

  Routine CheckForTrades();
  void RollNewTrade();
  /// The open trade becomes the last, and the next waits for its delay.
  void FinishTrade(Millis delaySeconds);
  /// Sends the open trade's exchange, its output multiplied and the fee on top, and on success shows what was won
  /// and finishes the trade. Answers the refusal, `Refusal::NotNow` when no trade is open.
  cranwork::Refused Exchange(int multiplier, const cranwork::CurrencyAmount& fee);
  void ConfirmPremiumTrade();
  void ShowStorePearls();
  void OnTimeSkip(const OnOrvikTimeSkipRemoveSignal& spent);
  [[nodiscard]] Millis Now() const;

  TemplateRef m_balloonUIButtonTemplate;
  Handle<Node> m_balloonLayoutGroup;

  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<UIExplosionService> m_explosionService{this};
  Injected<SignalBus> m_signalBus{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<I18N> m_i18n{this};
  Injected<ServerClock> m_serverClock{this};

  std::shared_ptr<TradeRolls> m_rolls;
  std::shared_ptr<TraderView> m_trader;
  std::shared_ptr<TradeManagerSavedData> m_tradeManagerSavedData;
  int m_hardCurrencyCostAmount = 5;
  int m_multiplierAmount = 2;
  Lifetime m_whileEnabled;
  Lifetime m_checks;
};

}  // namespace qf::game
