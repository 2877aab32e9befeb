/*
 * Follows a card trade from its roll to its end: accepted, taken at the premium rate, refused,
 * rejected, or cut short by a restart or a kill. OpenTrade gives the player the cards and waits
 * until the manager has an active trade; TapTrader then opens its dialog. The checks compare the
 * amounts held before and after with the trade's own input and output, so they don't depend on
 * which card was rolled. A finished or rejected trade leaves CurrentActiveTrade null, which is why
 * most tests copy the trade before they act on it.
 */
#include "game/store/trade_manager.h"

#include <gmock/gmock.h>

#include <cmath>

#include "game/store/ui_store_screen.h"
#include "game/ui/dialogs/generic_reward_screen.h"
#include "game/ui/dialogs/trade_screen.h"
#include "support/live_event_entry.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

// The card that the trades in the main town ask for; OpenTrade hands out exactly the six that one
// trade takes.
constexpr const char* kGiven = "generator_card_01";

// PickWeighted adds up the weights in order and stops at the first index whose sum is at least the
// draw. For 1, 2, 3 the sums are 1, 3, 6, so a draw of 2 gives index 1 and a draw of 4 gives index
// 2.
TEST(TradeManagerPick, TakesTheFirstWhoseRunningSumReachesTheDraw) {
  struct Case {
    std::vector<int> weights;
    int draw;
    std::size_t picked;
  };
  // A draw of 0 is reached by the very first sum, even if that weight is 0: weights 0, 5 give
  // index 0 for a draw of 0, but index 1 for a draw of 1.
  for (const auto& [weights, draw, picked] :
       {Case{{0, 0, 0}, 0, 0}, Case{{1, 2, 3}, 0, 0}, Case{{1, 2, 3}, 1, 0}, Case{{1, 2, 3}, 2, 1},
        Case{{1, 2, 3}, 3, 1}, Case{{1, 2, 3}, 4, 2}, Case{{1, 2, 3}, 6, 2}, Case{{0, 5}, 0, 0}, Case{{0, 5}, 1, 1}}) {
    EXPECT_EQ(TradeManager::PickWeighted(weights, draw), picked) << draw;
  }
}

class TradeManagerTest : public TestTown {
 protected:
  /// A town whose player holds enough of one card for a trade, and the trade that comes of it.
  void OpenTrade() {
    // Six copies are what the trade takes, so making it brings the holding to exactly 0.
    // KilledDuringTradeTest relies on that to tell whether a trade was made.
    game.Start();
    currencies().AddCurrencyAmount(kGiven, 6);
    currencies().AddCurrencyAmount("generator_card_02", 1);
    game.driver().WaitUntil("a trade", [&] { return trades().CurrentActiveTrade() != nullptr; });
    Wait();
  }
  TradeManager& trades() { return game.Resolve<TradeManager>(); }
  /// The boatman moors at the foot of the plaza, below the first view of the town.
  void TapTrader() {
    // Each drag moves the finger up by 500, from 700 to 200, and the wait lets the view come to
    // rest before the next one, or before the tap on the trader.
    for (int drags = 0; drags < 2; ++drags) {
      game.Run("drag 270 700 270 200");
      game.Run("wait 1");
    }
    Tap("trader/trade");
  }
  double Held(const std::string& id) { return currencies().GetCurrencyAmount(id); }
};

TEST_F(TradeManagerTest, ATradeIsOfferedByTheBoatmanOnThePlazaAndMadeOnceAndTheNextWaitsForTheDelay) {
  OpenTrade();
  // A copy, because the manager has no active trade once this one is accepted, and its amounts are
  // still needed for the checks after that.
  const OrvikTrade trade = *trades().CurrentActiveTrade();
  ASSERT_EQ(trade.inputCurrencyAmount().currencyId, kGiven);
  EXPECT_EQ(trade.inputCurrencyAmount().currencyAmount, 6);
  const std::string& got = trade.outputCurrencyAmount().currencyId;
  EXPECT_NE(got, kGiven);
  EXPECT_GE(trade.outputCurrencyAmount().currencyAmount, 1);
  const double before = Held(got);

  TapTrader();
  ASSERT_TRUE(screens().IsShown<TradeScreen>());
  Tap("TradeScreen/trade");
  EXPECT_FALSE(screens().IsShown<TradeScreen>());
  EXPECT_EQ(Held(kGiven), 0);
  EXPECT_EQ(Held(got), before + trade.outputCurrencyAmount().currencyAmount);
  EXPECT_EQ(trades().CurrentActiveTrade(), nullptr);
  EXPECT_FALSE(Shows("trader"));
  // Accepting again does nothing.
  EXPECT_FALSE(trades().AcceptActiveTrade(1));
  EXPECT_EQ(Held(got), before + trade.outputCurrencyAmount().currencyAmount);

  // The next one waits for the trade's half hour, which a time skip of an hour makes due at the next check.
  currencies().AddCurrencyAmount(kGiven, 6);
  // The player can afford a trade again and a check has had time to run, so the delay alone is
  // holding the next one back.
  Wait(11);
  EXPECT_EQ(trades().CurrentActiveTrade(), nullptr);
  // A guard for the last step: if the delay were an hour or more, the hour's skip would not make
  // the trade due, and the final expectation would fail for another reason.
  ASSERT_LT(trade.delayToNextTrade(), 3600);
  currencies().AddCurrencyAmount("time_skip_1", 1);
  // Taking a skip out of the holding is what uses it; the line before makes sure that there is one
  // to take.
  currencies().RemoveCurrencyAmount("time_skip_1", 1);
  Wait(11);
  EXPECT_NE(trades().CurrentActiveTrade(), nullptr);
}

TEST_F(TradeManagerTest, ATimeSkipBeforeAnyTradeKeepsTheRecordSoundAndTheTradeDue) {
  game.Start();
  // Nothing has been waited for yet: the skip cannot take the next trade's time below nothing.
  currencies().AddCurrencyAmount("time_skip_1", 1);
  currencies().RemoveCurrencyAmount("time_skip_1", 1);
  Wait(1);
  currencies().AddCurrencyAmount(kGiven, 6);
  currencies().AddCurrencyAmount("generator_card_02", 1);
  game.driver().WaitUntil("a trade", [&] { return trades().CurrentActiveTrade() != nullptr; });
  // The restart reads the saved record back, so a time spoilt by the early skip would show up here
  // as a missing trade.
  game.Quit();
  game.Start();
  Wait();
  EXPECT_NE(trades().CurrentActiveTrade(), nullptr);
}

TEST_F(TradeManagerTest, ARejectedTradeChangesNothingAndARestartKeepsItOpenUntilItIsRolledAgain) {
  OpenTrade();
  TapTrader();
  Tap("TradeScreen/cancel");
  EXPECT_EQ(trades().CurrentActiveTrade(), nullptr);
  // Rejecting ends the trade but takes no cards. All six are still held, so after the restart the
  // missing trade can't be put down to missing cards.
  EXPECT_EQ(Held(kGiven), 6);
  game.Quit();

  // Rejected, it does not come back at once after a restart.
  game.Start();
  Wait(11);
  EXPECT_EQ(trades().CurrentActiveTrade(), nullptr);
}

TEST_F(TradeManagerTest, AnOpenTradeOutlivesARestartAndIsRolledAfreshWhenItsDialogOpens) {
  OpenTrade();
  // Copied before Quit, since the restarted game builds its own trade from the saved record.
  const OrvikTrade rolled = *trades().CurrentActiveTrade();
  game.Quit();
  game.Start();
  Wait();
  const OrvikTrade* restored = trades().CurrentActiveTrade();
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->inputCurrencyAmount(), rolled.inputCurrencyAmount());
  // The record brings back the amounts but not the link to the trade's data. Opening the dialog
  // rolls the trade again, and that fills the link.
  EXPECT_EQ(restored->tradeData(), nullptr);
  ASSERT_TRUE(Shows("trader"));

  TapTrader();
  ASSERT_TRUE(screens().IsShown<TradeScreen>());
  // Asked for again instead of using the earlier pointer, because the fresh roll may have put
  // another object in its place.
  ASSERT_NE(trades().CurrentActiveTrade(), nullptr);
  EXPECT_NE(trades().CurrentActiveTrade()->tradeData(), nullptr);
}

TEST_F(TradeManagerTest, ThePremiumTradeChargesOnlyATradeThatGoesThrough) {
  OpenTrade();
  const OrvikTrade trade = *trades().CurrentActiveTrade();
  const std::string& got = trade.outputCurrencyAmount().currencyId;
  const double pearls = Held("hard_currency");
  const double before = Held(got);

  // The card given has been spent since the roll: the trade is refused, and so is the charge.
  currencies().RemoveCurrencyAmount(kGiven, 6);
  trades().AcceptPremiumTrade();
  Tap("GenericRewardScreen/confirm");
  EXPECT_EQ(Held("hard_currency"), pearls);
  EXPECT_EQ(Held(got), before);
  ASSERT_NE(trades().CurrentActiveTrade(), nullptr);
  EXPECT_THAT(game.log.warnings, testing::Contains("This trade can't be done anymore"));

  // With the six cards back, the same trade can go through, so the amounts copied at the start
  // still apply.
  currencies().AddCurrencyAmount(kGiven, 6);
  TapTrader();
  Tap("TradeScreen/premium");
  ASSERT_TRUE(screens().IsShown<GenericRewardScreen>());
  Tap("GenericRewardScreen/confirm");
  // Without settings of its own the premium trade costs 5 pearls and pays twice the output: an
  // output of 4 would bring 8 cards.
  EXPECT_EQ(Held("hard_currency"), pearls - 5);
  EXPECT_EQ(Held(got), before + trade.outputCurrencyAmount().currencyAmount * 2);
  EXPECT_EQ(trades().CurrentActiveTrade(), nullptr);
  EXPECT_FALSE(screens().IsShown<TradeScreen>());
}

TEST_F(TradeManagerTest, AnExchangeThatTheBusRefusesChargesNothingAndLeavesTheTradeOpen) {
  OpenTrade();
  // A reference, not a copy as elsewhere, because the loop below has to change the manager's own
  // trade.
  OrvikTrade& trade = *trades().CurrentActiveTrade();
  const std::string got = trade.outputCurrencyAmount().currencyId;
  const double pearls = Held("hard_currency");
  const double before = Held(got);
  // So much that twice as much cannot be counted: the premium exchange is refused by the bus alone.
  while (std::isfinite(trade.outputCurrencyAmount().currencyAmount * 2)) trade.MultiplierOutputCurrency(2);

  trades().AcceptPremiumTrade();
  Tap("GenericRewardScreen/confirm");
  EXPECT_EQ(Held("hard_currency"), pearls);
  EXPECT_EQ(Held(kGiven), 6);
  EXPECT_EQ(Held(got), before);
  EXPECT_NE(trades().CurrentActiveTrade(), nullptr);
  // Exactly one error is expected. It is cleared at the end so that the log doesn't keep an error
  // that belongs to the test.
  EXPECT_THAT(game.log.errors, testing::ElementsAre(testing::StartsWith("Cannot exchange")));
  EXPECT_THAT(game.log.warnings, testing::Contains("This trade can't be done anymore"));
  game.log.errors.clear();
}

TEST_F(TradeManagerTest, APriceOrMultiplierOutOfItsRangeInTheSettingsReadsAsItsDefault) {
  // Published before OpenTrade, which starts the game. Used as they stand, a price of -5 would pay
  // the player five pearls and a multiplier of -2 would take cards away.
  game.server().Publish("remote_settings.json",
                        R"({"trade_screen_hard_currency_cost_amount": -5, "trade_screen_multiplier_amount": -2})");
  OpenTrade();
  const OrvikTrade trade = *trades().CurrentActiveTrade();
  const std::string& got = trade.outputCurrencyAmount().currencyId;
  const double pearls = Held("hard_currency");
  const double before = Held(got);
  TapTrader();
  Tap("TradeScreen/premium");
  Tap("GenericRewardScreen/confirm");
  // The same figures as without any settings: 5 pearls for twice the output.
  EXPECT_EQ(Held("hard_currency"), pearls - 5);
  EXPECT_EQ(Held(got), before + trade.outputCurrencyAmount().currencyAmount * 2);
  EXPECT_THAT(game.log.errors, testing::Each(testing::HasSubstr("is read as its default")));
  game.log.errors.clear();
}

TEST_F(TradeManagerTest, WithoutThePearlsThePremiumTradeLeadsToTheStoresPearls) {
  OpenTrade();
  // Takes away precisely what is held, which leaves 0 pearls whatever the player started with.
  currencies().RemoveCurrencyAmount("hard_currency", Held("hard_currency"));
  TapTrader();
  Tap("TradeScreen/premium");
  Tap("GenericRewardScreen/confirm");
  EXPECT_FALSE(screens().IsShown<TradeScreen>());
  EXPECT_TRUE(screens().IsShown<UIStoreScreen>());
  // The trade stays open and the six cards stay put, so the player can come back to it after
  // buying pearls.
  EXPECT_NE(trades().CurrentActiveTrade(), nullptr);
  EXPECT_EQ(Held(kGiven), 6);
}

TEST_F(TradeManagerTest, AnEventTradesItsOwnCardsFromABalloonInTheDock) {
  EnterEvent(game, "event_001");
  // The main game's cards are not the event's to trade.
  currencies().AddCurrencyAmount(kGiven, 6);
  currencies().AddCurrencyAmount("event_001_generator_card_01", 6);
  currencies().AddCurrencyAmount("event_001_generator_card_02", 1);
  game.driver().WaitUntil("a trade", [&] { return trades().CurrentActiveTrade() != nullptr; });
  Wait();
  const OrvikTrade trade = *trades().CurrentActiveTrade();
  EXPECT_EQ(trade.staticDataId(), "event_001_trade_handful");
  EXPECT_EQ(trade.inputCurrencyAmount(), (cranwork::CurrencyAmount{"event_001_generator_card_01", 6}));
  const auto& [got, amount] = trade.outputCurrencyAmount();
  EXPECT_TRUE(got.starts_with("event_001_") && got != "event_001_generator_card_01") << got;
  // Six cards worth 5 each, at 0.6, for cards worth 5: 3.6, rounded up.
  EXPECT_EQ(amount, 4);
  const double before = Held(got);

  // In an event the way in is the balloon, not the trader on the plaza, so TapTrader isn't used
  // here.
  ASSERT_TRUE(Shows("tradeBalloon"));
  Tap("tradeBalloon");
  ASSERT_TRUE(screens().IsShown<TradeScreen>());
  Tap("TradeScreen/trade");
  EXPECT_EQ(Held("event_001_generator_card_01"), 0);
  EXPECT_EQ(Held(got), before + 4);
  EXPECT_EQ(Held(kGiven), 6);
  EXPECT_EQ(trades().CurrentActiveTrade(), nullptr);
  EXPECT_FALSE(Shows("tradeBalloon"));
}

/// Where a trade is when the game is killed.
enum class TradeStep { DialogShown, Accepted, PremiumAccepted, Settled };

// Runs the same body for each step, on top of the helpers of the trade tests.
class KilledDuringTradeTest : public TradeManagerTest, public testing::WithParamInterface<TradeStep> {};

// Starts a trade, kills the game at the given step, starts it again and checks that cards, pearls
// and the open trade agree with each other. A half-made trade, with one side paid and the other
// not, would break one of the sums.
TEST_P(KilledDuringTradeTest, ATradeIsMadeOnceOrNotAtAll) {
  const TradeStep step = GetParam();
  OpenTrade();
  const OrvikTrade trade = *trades().CurrentActiveTrade();
  const std::string got = trade.outputCurrencyAmount().currencyId;
  const double pearls = Held("hard_currency");
  const double before = Held(got);
  TapTrader();
  if (step == TradeStep::PremiumAccepted) {
    Tap("TradeScreen/premium");
    // The confirmation has to be on screen before it can be tapped, and the premium trade begins
    // with that second tap, not with the first.
    game.Run("until node GenericRewardScreen/confirm");
    game.Run("tap GenericRewardScreen/confirm");
  } else if (step != TradeStep::DialogShown) {
    // Accepted and Settled share this tap. They differ in the second that Settled is given before
    // the kill.
    game.Run("tap TradeScreen/trade");
  }
  if (step == TradeStep::Settled) Wait(1);
  game.Kill();
  game.Start();
  Wait();

  // The six cards being gone is the sign that the trade was made. An open trade must then be
  // missing, and the other way round.
  const bool made = Held(kGiven) == 0;
  EXPECT_EQ(made, trades().CurrentActiveTrade() == nullptr);
  // The outcome is fixed for these two steps only. After a kill straight upon accepting, either
  // outcome will do as long as the sums below agree with it.
  if (step == TradeStep::DialogShown) EXPECT_FALSE(made);
  if (step == TradeStep::Settled) EXPECT_TRUE(made);
  const int times = step == TradeStep::PremiumAccepted ? 2 : 1;
  // With an output of 4, a plain trade adds 4 and a premium one 8, for 5 pearls. If the trade
  // wasn't made, both differences must be 0.
  EXPECT_EQ(Held(got), before + (made ? trade.outputCurrencyAmount().currencyAmount * times : 0));
  EXPECT_EQ(Held("hard_currency"), pearls - (made && step == TradeStep::PremiumAccepted ? 5 : 0));
}

INSTANTIATE_TEST_SUITE_P(EachStep, KilledDuringTradeTest,
                         testing::Values(TradeStep::DialogShown, TradeStep::Accepted, TradeStep::PremiumAccepted,
                                         TradeStep::Settled));

}  // namespace
}  // namespace qf::game
