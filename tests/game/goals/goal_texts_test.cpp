/*
 * Checks the words and numbers that a player reads about a goal. One test hands goal records
 * straight to `DescribeProgress` and needs no running game. The others use the `GoalTexts`
 * fixture, which starts a game, loads a small text table into its `I18N` and asks `GoalItemInfo`
 * for the finished line, so each expected string depends on both the record and the table loaded
 * just before.
 */
#include <gmock/gmock.h>

#include "base/text.h"
#include "cranwork/progression/currency_goals.h"
#include "cranwork/progression/generator_goals.h"
#include "game/goals/goal_item_info.h"
#include "game/goals/goal_kinds.h"
#include "game/goals/goal_progress.h"
#include "game/model/collector_goals.h"
#include "game/services/i18n.h"
#include "support/test_game.h"

namespace qf::game {
namespace {

using namespace cranwork;

// A timed kind known only to these tests. Its amount counts seconds: 3600 is written "1h" and 7200
// "2 hours". `CreateGoal` may return null because only the record is described here and no goal is
// made from it.
struct NapGoalData final : TimedGoalData {
  std::shared_ptr<Goal> CreateGoal(DependencyContainer&) const override { return nullptr; }
};

template <class Kind>
std::shared_ptr<GoalData> GoalOf(double amount, const std::function<void(Kind&)>& fill = nullptr) {
  auto goal = std::make_shared<Kind>();
  goal->_amount = amount;
  // Runs after the amount is set, so a filler sees the finished amount and could replace it.
  if (fill) fill(*goal);
  return goal;
}

TEST(GoalProgress, IsWrittenByTheKindOfGoal) {
  // `progress` is a fraction of `target`, and the text shows that share: 0.5 of 5000 is
  // "2.50K/5.00K", while 0.5 of 5 units is 2.5 and shows as "2/5". The upgrades row counts one
  // more on both sides, 2/4 becoming "3/5", and its bar value is 0.625 rather than the 0.5 passed
  // in.
  const struct {
    std::shared_ptr<GoalData> goal;
    double target;
    float progress;
    const char* text;
    float value;
  } cases[] = {
      {GoalOf<DynamicCollectCurrencyTypeGoalData>(60), 5000, 0.5f, "2.50K/5.00K", 0.5f},
      {GoalOf<GetGeneratorUnitsForAllGeneratorsGoalData>(25), 4, 0.25f, "1/4", 0.25f},
      {GoalOf<GetTotalGeneratorUnitsGoalData>(5), 5, 0.5f, "2/5", 0.5f},
      {GoalOf<GetUpgradesForCurrencyTypeGoalData>(4), 4, 0.5f, "3/5", 0.625f},
      {GoalOf<CollectFromGeneratorTypeGoalData>(10), 10, 0.7f, "7/10", 0.7f},
      {GoalOf<NapGoalData>(3600), 3600, 0.5f, "30m/1h", 0.5f},
  };
  for (const auto& [goal, target, progress, text, value] : cases) {
    const GoalProgress shown = DescribeProgress(*goal, target, progress);
    EXPECT_EQ(shown.text, text);
    EXPECT_FLOAT_EQ(shown.value, value) << text;
  }
}

class GoalTexts : public testing::Test {
 protected:
  GoalTexts() { game.Start(); }

  void UseTexts(Json::Object texts) { game.Resolve<I18N>().Deserialize(Json(std::move(texts)), {}); }
  GoalItemInfo& info() { return game.Resolve<GoalItemInfo>(); }

  TestGame game;
};

TEST_F(GoalTexts, FillTheKindsTextWithItsParameters) {
  // These fillers take base records, so one lambda serves several kinds.
  const auto ofStall = [](GeneratorTypeGoalData& goal) { goal._generatorId = "generator_01"; };
  const auto ofAcorns = [](CurrencyTypeGoalData& goal) { goal._currencyId = "soft_currency"; };
  const auto tagged = [](TaggedGoalData& goal) { goal._tagConsumerData._targetTagIds = {"generator_character", "x"}; };
  // The text "{0}|{1}" shows which parameters a kind supplies, and one it lacks leaves its side
  // blank. The generator's id ends up as the name of `dumpling_stall`, and two upgrades read as 3,
  // one more than the amount. The last row expects a key with an empty middle, although a text for
  // its kind is loaded.
  const std::pair<std::shared_ptr<GoalData>, const char*> cases[] = {
      {GoalOf<BuyGeneratorTypeGoalData>(1, ofStall), "Stall|"},
      {GoalOf<GetGeneratorUnitsForGeneratorTypeGoalData>(2500, ofStall), "2500|Stall"},
      {GoalOf<SpendCurrencyTypeGoalData>(9, ofAcorns), "Acorns|"},
      {GoalOf<GetUpgradesForCurrencyTypeGoalData>(2, ofAcorns), "Acorns|3"},
      {GoalOf<DynamicCollectCurrenciesWithTagsGoalData>(2500, tagged), "2.50K|friends"},
      {GoalOf<SpendCurrenciesWithTagsGoalData>(9, tagged), "friends|"},
      {GoalOf<GetGeneratorUnitsForGeneratorsGoalData>(25, [](auto& goal) { goal._generatorAmount = 3; }), "25|3"},
      {GoalOf<CollectFromCollectorTypeGoalData>(2, [](auto& goal) { goal._collectorId = "oak"; }), "2|Oak"},
      {GoalOf<HitGeneratorUnitTargetsGoalData>(3), "|"},
      {GoalOf<NapGoalData>(7200), "2 hours|"},
      {GoalOf<CollectRewardTypeGoalData>(1), "goal..hud"},
  };
  for (const auto& [goal, expected] : cases) {
    // `typeid` on a reference to a polymorphic type gives the record's real kind, which the text
    // key needs in lower case.
    const GoalData& record = *goal;
    UseTexts({{"goal." + ToLower(TypeName(typeid(record))) + ".hud", "{0}|{1}"},
              {"currency.dumpling_stall.name", "Stall"},
              {"currency.soft_currency.name", "Acorns"},
              {"currency.collector.oak.name", "Oak"},
              {"tag.tag_character_card.name", "friends"}});
    EXPECT_EQ(info().GetGoalItemHudDescription(record), expected);
  }
}

TEST_F(GoalTexts, PreferThoseOfTheGoalItself) {
  UseTexts({{"goal.tidy.title", "Tidy {0}"},
            {"goal.upgradeanycurrencygoaldata.title", "Upgrade"},
            {"goal.upgradeanycurrencygoaldata.description", "Upgrade {0}"}});
  // The id "tidy" has a title but no description in the table, so the title comes from the goal
  // itself and the description falls back to that of its kind.
  const auto goal = GoalOf<UpgradeAnyCurrencyGoalData>(2, [](auto& record) { record._id = "tidy"; });
  EXPECT_EQ(info().GetGoalItemTitle(*goal), "Tidy 2");
  EXPECT_EQ(info().GetGoalItemDescription(*goal), "Upgrade 2");
}

}  // namespace
}  // namespace qf::game
