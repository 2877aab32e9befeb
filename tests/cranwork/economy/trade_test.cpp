/*
 * Checks how a trade picks and prices a pair of currencies, and when an exchange goes through. The
 * fixture loads one trade that gives 3 units of a currency tagged "give" for one tagged "take";
 * the tests then create currencies, let the trade calculate its amounts from a seed, and exchange
 * through the trade or by sending the event directly. Amounts have to be calculated before a trade
 * can be made, and a refused exchange leaves the balances as they were.
 */
#include "cranwork/economy/economy_fixture.h"
#include "cranwork/economy/trade_service.h"
#include "cranwork/runtime/exceptions.h"

namespace qf::cranwork {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class TradeTest : public EconomyFixture {
 protected:
  TradeTest() {
    Add<TagData>("give");
    Add<TagData>("take");
    Add<ExchangeRateData>("fair");
    auto& data = Add<TradeData>("swap");
    data._inputCurrencyTagIds = {"give"};
    data._outputCurrencyTagIds = {"take"};
    data._exchangeRateId = "fair";
    data._inputAmount = 3;
    // The tags have to be set before the load, because a trade without them throws a
    // TradeException on loading.
    trade = Load<Trade>("swap");
  }

  // Creates a currency with its tags and worth and sets its balance. It may be called after the
  // trade is loaded, since the trade looks for candidates when it calculates its amounts.
  std::shared_ptr<Currency> Hold(const std::string& id, std::vector<std::string> tags, double worth, double amount) {
    auto& data = Add<CurrencyData>(id);
    data._tagIds = std::move(tags);
    data._customExchangeValue = worth;
    auto currency = Load<Currency>(id);
    currency->Set(amount);
    return currency;
  }

  std::shared_ptr<Trade> trade;
};

TEST_F(TradeTest, PricesAPairAndExchangesItWhileItIsAffordable) {
  const auto eels = Hold("eels", {"give", "take"}, 10, 5);
  // eels carries both tags, but a currency is not traded for itself, so there is no pair until
  // reeds exists.
  EXPECT_FALSE(trade->CalculateCurrencyAmounts(0));
  const auto reeds = Hold("reeds", {"take"}, 4, 0);
  ASSERT_TRUE(trade->CalculateCurrencyAmounts(0));

  On<MakeExchangePlayerEvent>([&](const auto& e) { heard.push_back(e.trade ? "trade" : "amounts"); }, trade);
  events.SendFor<MakeExchangePlayerEvent>(trade, trade);
  // The first exchange leaves 5 - 3 = 2 eels, so one more pays for exactly one further trade and
  // the last call is refused. 3 eels are worth 30, and 30 / 4 = 7.5 comes out as 8 reeds, hence 16
  // after two trades.
  eels->Add(1);
  trade->MakeTrade();
  trade->MakeTrade();
  EXPECT_EQ(eels->Get(), 0);
  EXPECT_EQ(reeds->Get(), 16);
  EXPECT_THAT(heard, ElementsAre("trade", "amounts"));
}

TEST_F(TradeTest, TheSeedPicksAmongTheAvailablePairsInCacheOrder) {
  Hold("eels", {"give"}, 1, 3);
  // Holding 2 where the trade needs 3 rules this currency out as input, so eels is the input for
  // both seeds.
  Hold("scarce", {"give"}, 1, 2);
  for (const char* id : {"a", "b", "c", "d"}) Hold(id, {"take"}, 1, 0);
  Hold("withdrawn", {"take"}, 1, 0)->currencySavedData().SetAvailability(false);

  for (const auto& [seed, output] : {std::pair{0, "c"}, {2'000'000'000, "a"}}) {
    ASSERT_TRUE(trade->CalculateCurrencyAmounts(seed));
    EXPECT_EQ(trade->inputCurrencyAmount(), (CurrencyAmount{"eels", 3}));
    EXPECT_EQ(trade->outputCurrencyAmount(), (CurrencyAmount{output, 3}));
  }
}

TEST_F(TradeTest, AWorthlessCurrencyCannotBeTradedFor) {
  Reports reports;
  const auto eels = Hold("eels", {"give"}, 10, 5);
  const auto mud = Hold("mud", {"take"}, 0, 0);
  // With a worth of 0 there is no finite price for mud, so no amounts are set and the trade that
  // follows moves nothing.
  EXPECT_FALSE(trade->CalculateCurrencyAmounts(0));
  trade->MakeTrade();
  events.Send<MakeExchangePlayerEvent>(CurrencyAmount{"eels", 1}, CurrencyAmount{"mud", HUGE_VAL});
  EXPECT_EQ(eels->Get(), 5);
  EXPECT_EQ(mud->Get(), 0);
}

TEST_F(TradeTest, AnExchangeIsRefusedUnlessTheInputAndTheFeeAreHeldAndARefusalMovesNothing) {
  const auto eels = Hold("eels", {"give"}, 1, 5);
  const auto reeds = Hold("reeds", {"take"}, 1, 2);
  const CurrencyAmount none;
  struct Case {
    CurrencyAmount input, fee;
    Refused refused;
  };
  // The balances are 5 eels and 2 reeds. A fee in the input currency adds to the input, so 4 + 2 =
  // 6 is too much while 3 + 2 = 5 just fits. The fee has to be held beforehand: 3 reeds are
  // refused although the output would bring the balance to 3.
  for (const auto& [input, fee, refused] : {
           Case{{"eels", 6}, none, Refusal::CannotAfford},
           Case{{"eels", 4}, {"eels", 2}, Refusal::CannotAfford},
           Case{{"eels", 4}, {"reeds", 3}, Refusal::CannotAfford},
           Case{{"eels", -1}, none, Refusal::Invalid},
           Case{{"eels", 1}, {"reeds", -1}, Refusal::Invalid},
           Case{{"eels", 3}, {"eels", 2}, {}},
           Case{{"eels", 0}, {"reeds", 2}, {}},
       }) {
    const Reports reports;
    const CurrencyAmount output{"reeds", 1};
    EXPECT_EQ(events.Check<MakeExchangePlayerEvent>(input, output, fee), refused) << input.currencyAmount;
    // Accepted cases are only checked, not sent, so the later cases still start from 5 and 2.
    if (!refused) continue;
    EXPECT_EQ(events.Send<MakeExchangePlayerEvent>(input, output, fee), refused);
    EXPECT_EQ(eels->Get(), 5);
    EXPECT_EQ(reeds->Get(), 2);
  }

  ASSERT_TRUE(trade->CalculateCurrencyAmounts(0));
  // The amounts were calculated while 5 eels were held; validity follows the current balance, and
  // 2 no longer cover the 3.
  eels->Set(2);
  EXPECT_FALSE(trade->IsValid());
  EXPECT_EQ(trade->MakeTrade(), Refusal::CannotAfford);
  EXPECT_EQ(reeds->Get(), 2);
  events.Send<MakeExchangePlayerEvent>(CurrencyAmount{"eels", 2}, CurrencyAmount{"reeds", 1},
                                       CurrencyAmount{"reeds", 2});
  EXPECT_EQ(eels->Get(), 0);
  // The fee takes both reeds and the output adds one: 2 - 2 + 1 = 1.
  EXPECT_EQ(reeds->Get(), 1);
}

TEST_F(TradeTest, TheServiceFindsTradesByIdAndByTags) {
  const auto& trades = context.Resolve<TradeService>();
  const std::string give[] = {"give", "unknown"};
  const std::string take[] = {"take"};
  const std::string ids[] = {"", "swap"};
  // One matching tag on each side is enough, so the unknown tag does no harm.
  EXPECT_THAT(trades.GetTradesWithTags(give, take), ElementsAre(trade));
  EXPECT_THAT(trades.GetTradesWithTags(give, give), IsEmpty());
  EXPECT_THAT(trades.GetTradesWithOutputTag("take"), ElementsAre(trade));
  EXPECT_THAT(trades.GetTradesWithInputTag("unknown"), IsEmpty());
  // The empty id is passed over, whereas looking up a single unknown id throws.
  EXPECT_THAT(trades.GetTrades(ids), ElementsAre(trade));
  EXPECT_THROW((void)trades.GetTrade("unknown"), TradeNotFoundException);

  Add<TradeData>("untagged")._exchangeRateId = "fair";
  EXPECT_THROW(Load<Trade>("untagged"), TradeException);
}

}  // namespace
}  // namespace qf::cranwork
