/*
 * Opens the reward and trade dialogs over a tiny economy made by hand, then reads their labels,
 * lists and buttons back from the scene. The fixture fills a dummy context with currency records
 * and amounts, and binds that context's managers into the scene's container, so the screens
 * resolve the same currencies that the test has set up. Callbacks leave notes in one string, which
 * shows both whether and in what order they ran.
 */
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/static_data_manager.h"
#include "cranwork/testing/dummy_context.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "game/model/currencies.h"
#include "game/services/currency_service.h"
#include "game/ui/dialogs/generic_reward_screen.h"
#include "game/ui/dialogs/trade_screen.h"
#include "game/ui/effects/ui_explosion_service.h"
#include "game/ui/module.h"
#include "support/test_screens.h"

namespace qf::game {
namespace {

using namespace cranwork;

struct CardDialogs : TestScreens {
  CardDialogs() {
    Own(Record<OrvikCurrencyData>("acorns"), 50);
    Own(Record<OrvikCurrencyData>("hard_currency"), 0);
    const auto frog = Record<OrvikUpgradeableCurrencyData>("frog");
    // Three levels, each asking for 100 acorns and 8 frogs. With the 2 frogs owned, the progress
    // towards the next level is 2 of 8.
    frog->_upgradeLevelDatas.assign(3, {{{"acorns", 100}, {"frog", 8}}});
    Own(frog, 2);
    // This record gets no levels at all, so there is nothing left to upgrade to and the trade
    // shows it as MAX.
    Own(Record<OrvikUpgradeableCurrencyData>("finished"), 2);

    Container& container = app.scenes().container();
    container.BindInstance(context.Resolve<CurrencyManager>());
    container.BindInstance(context.Resolve<IEventManager>());
    container.BindInstance(context.Resolve<IStaticDataManager>());
    container.BindInstance(context.Resolve<ILoaderService>());
    container.Bind<CurrencyService>();
    InstallEffects(container);
    container.BindInstance(At("screens").Add<ExplosionDestination>(), "default");
  }

  template <class Data>
  static std::shared_ptr<Data> Record(const std::string& id) {
    const auto data = std::make_shared<Data>();
    data->_id = id;
    data->_resource = "acorn_oak";
    return data;
  }

  // The record is added before the entity is loaded, because the loader is asked for it by the
  // record's id alone.
  void Own(const std::shared_ptr<CurrencyData>& data, double amount) {
    context.Resolve<IStaticDataManager>().AddData(data);
    context.Resolve<ILoaderService>().LoadEntity<Currency, IEntityData>(data->id())->Add(amount);
  }

  DummyContext context;
};

TEST_F(CardDialogs, RewardsFlyAfterTheConfirmationAndDoNotPileUp) {
  screens().Open<GenericRewardScreen>(
      {.currencyAmounts = {{"acorns", 1500}, {"frog", 3}}, .explodeOnHide = true, .onConfirm = Note("confirm")});
  Press("GenericRewardScreen/confirm");
  // The confirmation is noted at the press, while the rewards are still flying; the screen does
  // not hold the callback back until they land.
  EXPECT_EQ(calls, "confirm");
  EXPECT_TRUE(Resolve<ExplosionManager>().IsExploding());
  Settle();

  screens().Open<GenericRewardScreen>(
      {.currencyAmounts = {{"frog", 5}}, .iconCurrencyId = "hard_currency", .costText = "40"});
  Settle();
  auto& list = *At("GenericRewardScreen/list").Get<ScrollView>();
  // One card and not three: the two from the first opening must be gone when the screen is filled
  // again. A list with a single card does not scroll either.
  ASSERT_EQ(list.content().children().size(), 1u);
  EXPECT_EQ(TextAt("list/amountWon"), "x5");
  EXPECT_FALSE(list.enabled());
  EXPECT_EQ(TextAt("GenericRewardScreen/confirm/label"), "40");

  // With empty data the list and the icon on the button are hidden, so nothing remains of the
  // reward shown before.
  screens().Open<GenericRewardScreen>({});
  EXPECT_FALSE(list.node().isActive());
  EXPECT_FALSE(At("GenericRewardScreen/confirm/icon").isActive());
}

TEST_F(CardDialogs, ATradeShowsWhatIsOwnedAndOnlyWhatCanBeDone) {
  TradeScreenData trade{{"acorns", 50}, {"frog", 4}, 10, 3, Note("trade"), Note("premium")};
  screens().Open<TradeScreen>(trade);
  EXPECT_EQ(TextAt("input/owned/label"), "50");
  // The 2 are the frogs owned before the trade, not the 4 on offer, and 2 / 8 gives the slider's
  // 0.25.
  EXPECT_EQ(TextAt("output/progress/label"), "2/8");
  EXPECT_EQ(At("output/progress").Get<Slider>()->value(), 0.25f);
  EXPECT_FALSE(At("TradeScreen/why").isActive());
  // The premium button is pressed first and the trade button still answers after it, so both notes
  // appear.
  Press("TradeScreen/premium");
  Press("TradeScreen/trade");
  Settle();
  EXPECT_EQ(calls, "premium trade");
  EXPECT_FALSE(screens().AnyScreenShown());

  // The same data is changed and shown again: the trade now asks for 3 where 2 are owned, so its
  // button turns grey and the reason line, hidden before, appears.
  trade.input = {"finished", 3};
  trade.output = {"hard_currency", 5};
  screens().Open<TradeScreen>(trade);
  EXPECT_EQ(TextAt("input/progress/label"), "MAX");
  EXPECT_FALSE(At("TradeScreen/premium").isActive());
  EXPECT_FALSE(At("TradeScreen/trade").Get<Button>()->interactable());
  EXPECT_THAT(TextAt("TradeScreen/why"), testing::StartsWith("You have 2 of the 3 ")) << "a grey button says why";
}

}  // namespace
}  // namespace qf::game
