#pragma once

#include <functional>
#include <memory>

#include "engine/inject/injected.h"
#include "game/save/save_game_listener.h"

namespace qf::cranwork {
class Content;
class ITimerService;
class TimedBoost;
}  // namespace qf::cranwork

// The numbers by which the back end ranks the players of a live event. The container of "Game" makes them.
namespace qf::game {

/// One number of the running content's current edition. Its name is fixed when it is made.
class EventAttribute : public Injectable, public ISyncedPlayerAttribute {
 public:
  using Injectable::Injectable;

  [[nodiscard]] static std::string GetVariableName(int editionId, std::string_view contentId, std::string_view suffix);

  [[nodiscard]] std::optional<veltrane::AttributeItem> GetAttributeItem() final;

 protected:
  /// Without this call, or without a current edition, nothing is ever reported.
  void Initialize(std::string_view className, std::string_view suffix);

  Injected<cranwork::Content> m_content{this};
  std::optional<veltrane::AttributeItem> m_attributeItem;

 private:
  [[nodiscard]] virtual double Value() const = 0;
};

class CurrencyAmountAttribute final : public EventAttribute {
 public:
  static constexpr std::string_view VARIABLE_NAME = "currency_amount";

  /// The leaderboard knows the player's score.
  CurrencyAmountAttribute(Container& container, std::function<double()> playerScore);

 private:
  [[nodiscard]] double Value() const override { return m_playerScore(); }

  std::function<double()> m_playerScore;
};

/// What the automated generators pay.
class CurrencyPerSecondsAttribute final : public EventAttribute {
 public:
  static constexpr std::string_view VARIABLE_NAME = "currency_per_second";

  explicit CurrencyPerSecondsAttribute(Container& container);

 private:
  [[nodiscard]] double Value() const override;
};

class BoostExpirationDateAttribute final : public EventAttribute {
 public:
  static constexpr std::string_view VARIABLE_NAME = "boost_milliseconds_remaining";

  explicit BoostExpirationDateAttribute(Container& container);

 private:
  [[nodiscard]] double Value() const override;

  std::shared_ptr<cranwork::TimedBoost> m_timedBoost;
};

/// When the others were measured.
class EventTimestampPlayerAttribute final : public EventAttribute {
 public:
  static constexpr std::string_view VARIABLE_NAME = "attributes_timestamp";

  explicit EventTimestampPlayerAttribute(Container& container);

 private:
  [[nodiscard]] double Value() const override;

  Injected<cranwork::ITimerService> m_timerService{this};
};

}  // namespace qf::game
