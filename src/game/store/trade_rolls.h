#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/inject/injected.h"
#include "game/store/trade_manager.h"

namespace qf::cranwork {
class Content;
class Currency;
class CurrencyManager;
class ILoaderService;
class ISavedDataManager;
class IStaticDataManager;
class TagService;
}  // namespace qf::cranwork

namespace qf::game {

struct ActiveContent;

/// The trades that the running content may offer, and the roll among them: a template of the main game or of the
/// event being played, what it may take (a currency held in its amount) and what it may give (one of the stage's),
/// and the record that keeps the open trade.
class TradeRolls final : public Injectable {
 public:
  using Injectable::Injectable;

  /// None when the content has no record for the trades.
  [[nodiscard]] std::shared_ptr<TradeManagerSavedData> OpenRecord() const;
  /// What a trade may give from now on: the currencies that are not cards, and those of the current stage's
  /// generators and characters.
  void NoteStageCurrencies();
  /// Whether the template belongs to the running content.
  [[nodiscard]] bool IsInPlay(const OrvikTradeData& data) const;
  /// A trade of the templates in play, picked by weight; none while no template can give a trade, and then nothing
  /// is drawn, so that the checks leave chance alone.
  [[nodiscard]] std::optional<OrvikTrade> Roll() const;

 private:
  /// Of the template: those that may be given now, and those that may be received.
  [[nodiscard]] std::vector<std::shared_ptr<cranwork::Currency>> Inputs(const OrvikTradeData& data) const;
  [[nodiscard]] std::vector<std::shared_ptr<cranwork::Currency>> Outputs(const OrvikTradeData& data) const;

  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::ISavedDataManager> m_savedDataManager{this};
  Injected<cranwork::ILoaderService> m_loader{this};
  Injected<cranwork::TagService> m_tagService{this};
  Injected<ActiveContent> m_activeContent{this};

  std::set<std::string> m_currenciesForThisStage;
};

}  // namespace qf::game
