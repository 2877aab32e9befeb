#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/inject/injected.h"

namespace qf::cranwork {
struct GoalData;
class IStaticDataManager;
struct TaggedGoalData;
}  // namespace qf::cranwork

namespace qf::game {

class I18N;

/// Puts a goal into words. A text is "goal.<id>.<use>" if there is one, and else "goal.<record class>.<use>"; either
/// gets two parameters that depend on the kind.
class GoalItemInfo final : public Injectable {
 public:
  using Injectable::Injectable;

  [[nodiscard]] std::string GetGoalItemTitle(const cranwork::GoalData& goal) const { return GetText(goal, "title"); }
  [[nodiscard]] std::string GetGoalItemDescription(const cranwork::GoalData& goal) const {
    return GetText(goal, "description");
  }
  [[nodiscard]] std::string GetGoalItemHudDescription(const cranwork::GoalData& goal) const {
    return GetText(goal, "hud");
  }

  /// A tag without a name of its own goes by the family of cards that its id mentions.
  [[nodiscard]] std::string GetTagLocalization(std::string_view tagId) const;

 private:
  using Parameters = std::array<std::string, 2>;

  [[nodiscard]] std::string GetText(const cranwork::GoalData& goal, std::string_view use) const;
  /// None for a kind that has no texts.
  [[nodiscard]] std::optional<Parameters> GetParameters(const cranwork::GoalData& goal) const;
  [[nodiscard]] std::string CurrencyName(std::string_view currencyId) const;
  [[nodiscard]] std::string GeneratorName(std::string_view generatorId) const;
  [[nodiscard]] std::string FirstTagName(const cranwork::TaggedGoalData& goal) const;

  Injected<I18N> m_i18n{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
};

}  // namespace qf::game
