/*
 * Checks the list of a trunk's odds: first how a probability is written as a percentage, then
 * which rows the screen shows for a table made up by hand.
 */
#include "game/store/ui_gacha_probabilities_screen.h"

#include "support/test_town.h"

namespace qf::game {
namespace {

using Row = StoreGachaProbabilitiesData;

TEST(GachaProbabilities, APercentageKeepsAtMostTwoDecimals) {
  // The result is rounded, not cut: 0.2 / 3 is 6.666...% and reads 6.67%. Trailing zeros go, so
  // 0.5 is 50%, and 0.00001, which is 0.001%, reads 0%.
  const std::vector<std::pair<double, std::string>> cases{{0.5, "50%"}, {0.125, "12.5%"}, {1.0 / 3, "33.33%"},
                                                          {1, "100%"},  {0.00001, "0%"},  {0.2 / 3, "6.67%"}};
  for (const auto& [probability, text] : cases) EXPECT_EQ(ProbabilityItem::ProbabilityText(probability), text);
}

struct GachaProbabilitiesScreen : TestTown {
  void SetUp() override { game.Start(); }
};

TEST_F(GachaProbabilitiesScreen, ShowsOnlyTheSixKindsThatTheTrunkCanGive) {
  // A row needs a chance and a cap above 0: soft has a cap of 0, common a chance of 0, and epic
  // isn't in the table. Hard currency and cards have both but no row of their own.
  StoreGachaProbabilitiesCalculator::Table odds;
  odds["idle_currency"] = Row{0.25, 10, 1200};
  odds["soft_currency"] = Row{0.5, 5, 0};
  odds["rarity_rare"] = Row{1.0 / 3, 1, 3};
  odds["rarity_common"] = Row{0, 1, 5};
  odds["tag_generator_card"] = Row{1, 2, 4};
  odds["hard_currency"] = Row{0.75, 1, 9};
  odds["cards"] = Row{1, 1, 7};
  screens().Open<UIGachaProbabilitiesScreen>(odds);
  Wait();

  const std::vector<std::tuple<std::string, bool, std::string, std::string>> rows{
      {"idle", true, "Up to 1.20K", "25%"}, {"soft", false, "", ""},   {"epic", false, "", ""},
      {"rare", true, "Up to 3", "33.33%"},  {"common", false, "", ""}, {"generator", true, "Up to 4", "100%"}};
  for (const auto& [row, shown, cap, chance] : rows) {
    const std::string path = "UIGachaProbabilitiesScreen/" + row;
    ASSERT_EQ(Shows(path), shown) << row;
    if (!shown) continue;
    EXPECT_EQ(TextAt(path + "/cap"), cap);
    EXPECT_EQ(TextAt(path + "/chance"), chance);
  }
  EXPECT_FALSE(Says("75%")) << "hard currency has no row";
  Tap("UIGachaProbabilitiesScreen/ok");
  EXPECT_FALSE(screens().IsShown<UIGachaProbabilitiesScreen>());
}

}  // namespace
}  // namespace qf::game
