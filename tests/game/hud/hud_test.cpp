#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/runtime/dependency_container.h"
#include "engine/device/preferences.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "game/account/credits_screen.h"
#include "game/hud/bottom_notifications.h"
#include "game/hud/content_specific_hud.h"
#include "game/hud/notification_manager.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/model/active_content.h"
#include "game/model/game_signals.h"
#include "game/services/entity_lookups.h"
#include "game/ui/dialogs/rate_the_app_screen.h"
#include "game/ui/loading/loading_screen.h"
#include "game/ui/widgets/ui_currency.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

using testing::HasSubstr;

struct FakeStore final : IStoreNotices {
  // Available and full, so that the store's balloon has a reason to show as soon as its cooldown
  // allows.
  PiggyBankState piggyBank{.isAvailable = true, .isFull = true};
  StoreItemCategory askedFor = StoreItemCategory::NONE;

  const cranwork::TimerTrunk* timerTrunk() const override { return nullptr; }
  std::optional<PiggyBankState> piggyBankState() const override { return piggyBank; }
  bool IsTimedTrunkGoal(const cranwork::Goal& /*goal*/) const override { return false; }
  Node* RefreshFirstItem(StoreItemCategory category) override {
    // Remembered so that a test can tell which category a tap on the balloon led to.
    askedFor = category;
    return nullptr;
  }
};

class Hud : public TestTown {
 protected:
  /// Two dialogs stand in for the tabs' screens.
  void Start(std::string settings = R"({"bottom_hud_store_min_stage": 1, "bottom_hud_characters_min_stage": 1})") {
    // Published before the start, so that the town comes up with these stages already in force.
    PublishSettings(std::move(settings));
    StartWith([this](Container& scene) {
      BindTabScreen<CreditsScreen>(scene, MenuTab::CHARACTERS);
      // The predicate reads the fixture's flag each time it is asked, so a test can raise the
      // alert in the middle of a run.
      BindTabScreen<RateTheAppScreen>(scene, MenuTab::STORE, [this] { return storeWantsAttention; });
      scene.BindInstance<IStoreNotices>(store);
    });
  }

  void Click(MenuTab tab) {
    // Clicks the button object itself, then waits so that the screens can settle before anything
    // is checked.
    menu().GetMenuButton(tab)->Click();
    Wait();
  }

  UIMenuButtons& menu() { return game.Resolve<UIMenuButtons>(); }
  cranwork::CurrencyManager& currencies() { return game.Resolve<cranwork::CurrencyManager>(); }
  NotificationManager& notifications() { return game.Resolve<NotificationManager>(); }

  FakeStore store;
  bool storeWantsAttention = false;
};

TEST_F(Hud, OneTabShowsAtATimeAndEveryWayBackLeadsHome) {
  Start();
  EXPECT_TRUE(Shows("homeTab/on"));

  Click(MenuTab::CHARACTERS);
  EXPECT_TRUE(screens().IsShown<CreditsScreen>());
  EXPECT_FALSE(Shows("world"));
  EXPECT_FALSE(Shows("rightHud"));

  Click(MenuTab::STORE);
  EXPECT_FALSE(screens().IsShown<CreditsScreen>());
  EXPECT_TRUE(screens().IsShown<RateTheAppScreen>());
  EXPECT_EQ(menu().LastScreenSelected(), MenuTab::STORE);

  // A second click on the selected tab closes its screen and brings the world back.
  Click(MenuTab::STORE);
  EXPECT_FALSE(screens().AnyScreenShown());
  EXPECT_TRUE(Shows("world"));

  Click(MenuTab::CHARACTERS);
  game.Run("back");
  Wait();
  EXPECT_EQ(menu().LastScreenSelected(), MenuTab::HOME);
  EXPECT_TRUE(Shows("world"));
  EXPECT_FALSE(screens().AnyScreenShown());

  EXPECT_FALSE(Shows("storeTab/alert"));
  // No click follows: the tab has to notice the change by itself.
  storeWantsAttention = true;
  Wait();
  EXPECT_TRUE(Shows("storeTab/alert"));
}

TEST_F(Hud, ALockedTabRefusesTapsButNotTheGame) {
  // The store's stage is left out and the characters' stage is not a number, so both tabs fall
  // back to episode 3.
  Start(R"({"bottom_hud_characters_min_stage": "soon"})");
  EXPECT_TRUE(menu().IsButtonLocked(MenuTab::CHARACTERS));
  EXPECT_TRUE(Shows("storeTab/locked"));
  EXPECT_FALSE(Shows("storeBalloon"));

  Click(MenuTab::STORE);
  EXPECT_FALSE(screens().AnyScreenShown());
  EXPECT_TRUE(Says("The store opens in episode 3"));
  // A setting that is not a number leaves the tab at its usual stage, which the refusal names.
  Click(MenuTab::CHARACTERS);
  EXPECT_TRUE(Says("The family is still unpacking: their tab opens in episode 3"));

  // Selecting from code passes the lock, which refuses clicks only.
  menu().SetSelectedButton(MenuTab::STORE);
  EXPECT_TRUE(screens().IsShown<RateTheAppScreen>());
}

TEST_F(Hud, ACounterGlidesToWholeAmountsAndWaitsForFlyingCoins) {
  Start();
  // The fraction is dropped, not rounded: 12345.9 ends at 12345. After a single frame the counter
  // reads 4115, a third of the way.
  currencies().SetCurrencyAmount("soft_currency", 12345.9);
  Wait(1.0 / 60);
  EXPECT_EQ(TextAt("softCounter/amount"), "4115");
  Wait(1);
  EXPECT_EQ(TextAt("softCounter/amount"), "12345");

  UICurrency& counter = *At("softCounter").Get<UICurrency>();
  // Offsets add up: 12345 - 300 - 45 = 12000. Taking "landing" away gives 12300, and "lost", which
  // nobody removes, lapses by itself within the last wait, so a coin that never lands cannot hold
  // the counter back for good.
  counter.AddOffset("landing", -300);
  counter.AddOffset("lost", -45);
  // A name can be held once at a time, and the refused call must leave the sum as it was.
  EXPECT_THROW(counter.AddOffset("lost", -1), Error);
  Wait(1);
  EXPECT_EQ(TextAt("softCounter/amount"), "12000");
  counter.RemoveOffset("landing");
  Wait(1);
  EXPECT_EQ(TextAt("softCounter/amount"), "12300");
  Wait(4);
  EXPECT_EQ(TextAt("softCounter/amount"), "12345");
}

TEST_F(Hud, NewCardsOutliveARestartAndHideTheUpgradeBadge) {
  Start();
  // Clears what the start may have announced, since the stored list is compared below as holding
  // one id and nothing else.
  notifications().RemoveNewNotificationsWithTag("tag_");
  const auto cards = currencies().GetAllCurrencies<cranwork::UpgradeableCurrency>(
      [](const auto& card) { return !card.obtained() && ContainsTag(card.currencyData(), "tag_character_card"); });
  ASSERT_FALSE(cards.empty());
  const std::string id = cards.front()->staticDataId();
  // Added twice on purpose: the same card must be listed once, and the badge must say 1.
  currencies().AddCurrencyAmount(id, 500);
  currencies().AddCurrencyAmount(id, 500);
  // Enough to pay for an upgrade, so that the upgrade badge is hidden by the new card and not by a
  // lack of money.
  currencies().AddCurrencyAmount("soft_currency", 1e6);
  EXPECT_THAT(game.app().preferences().GetString("new_notifications"), HasSubstr(R"("$values":[")" + id + R"("]})"));

  Start();
  EXPECT_TRUE(Shows("charactersTab/newBadge"));
  EXPECT_EQ(TextAt("charactersTab/newBadge/label"), "1");
  EXPECT_FALSE(Shows("charactersTab/upgradeBadge"));

  // Removing by a tag that this card does not carry must leave its notification alone.
  notifications().RemoveNewNotificationsWithTag("tag_generator_card");
  EXPECT_TRUE(notifications().HasNewNotification(id));
  notifications().RemoveNewNotification(currencies().GetUpgradeableCurrency(id));
  EXPECT_FALSE(Shows("charactersTab/newBadge"));
  EXPECT_TRUE(Shows("charactersTab/upgradeBadge"));

  // With nothing to pay with, no upgrade is on offer and the badge goes without a restart.
  currencies().SetCurrencyAmount("soft_currency", 0);
  EXPECT_FALSE(Shows("charactersTab/upgradeBadge"));
}

TEST_F(Hud, ThePiggyBanksBalloonWaitsOutItsCooldownAcrossRestarts) {
  // 0.00278 hours is about ten seconds. The first run waits 6 and the second 4, so neither lasts
  // long enough alone and the time must carry over.
  const char* tenSeconds = R"({"bottom_hud_store_min_stage": 1, "piggy_bank_notification_cooldown": 0.00278})";
  Start(tenSeconds);
  Wait(6);
  // With `false`, a cooldown that is still running is not begun afresh; otherwise the balloon
  // could not show 4 seconds into the next run. Once the cooldown has run out, the same call below
  // starts a new one and hides the balloon.
  game.Resolve<BottomNotificationsHelper>().ResetPiggyBankNotificationCooldown(false);
  EXPECT_FALSE(Shows("storeBalloon"));

  Start(tenSeconds);
  Wait(4);
  ASSERT_TRUE(Shows("storeBalloon"));
  Tap("storeBalloon");
  EXPECT_EQ(menu().LastScreenSelected(), MenuTab::STORE);
  EXPECT_EQ(store.askedFor, StoreItemCategory::PIGGY_BANK);

  game.Resolve<BottomNotificationsHelper>().ResetPiggyBankNotificationCooldown(false);
  Wait();
  EXPECT_FALSE(Shows("storeBalloon"));
}

TEST_F(Hud, ItsSidesAreClearedWhenABossFightEnds) {
  Start();
  auto& framework = game.Resolve<cranwork::DependencyContainer>();
  game.app().signalBus().Fire(OnBossFightEndSignal{framework.ResolveShared<cranwork::Content>()});
  EXPECT_FALSE(Shows("eventBalloons"));
  EXPECT_FALSE(Shows("specialOffers"));
  // The sides are checked by the alpha of their group, not by whether their node shows.
  for (const char* side : {"bottomLeftHud", "middleLeftHud", "rightHud"}) {
    EXPECT_EQ(At(side).Get<CanvasGroup>()->alpha(), 0) << side;
  }
}

TEST_F(Hud, TheWayIntoAnEventIsCoveredByItsContentsPicture) {
  Start();
  // Set before `Show`, because the screen picks its picture for the content about to be loaded.
  game.Resolve<ActiveContent>().contentToLoad = "event_fair";
  game.Resolve<LoadingScreen>().Show({.state = LoadingScreenStates::Event});
  EXPECT_TRUE(Shows("LoadingScreen/event"));
  EXPECT_FALSE(Shows("LoadingScreen/initial"));
}

TEST_F(Hud, ANodeIsOnlyThereInItsKindsOfContent) {
  Start();
  // The content and the flag are both set before the component joins its node, and `isActive` is
  // read with no frame between, so the decision must fall on adding. A mini event counts as an
  // event too, but the fair does not count as a mini event.
  const auto isThere = [&](const char* contentId, const char* flag) {
    game.Resolve<ActiveContent>().contentToLoad = contentId;
    auto state = std::make_unique<StateByContent>();
    ReadInto(Json(Json::Object{{flag, true}}), *state);
    Node& node = game.app().scenes().scene().AddChild("probe");
    node.Add(std::move(state));
    return node.isActive();
  };
  EXPECT_FALSE(isThere("event_mini", "m_mainContent"));
  EXPECT_TRUE(isThere("event_mini", "m_eventContent"));
  EXPECT_TRUE(isThere("event_mini", "m_miniEventContent"));
  EXPECT_FALSE(isThere("event_fair", "m_miniEventContent"));
  EXPECT_FALSE(isThere("main_game", "m_eventContent"));
  EXPECT_TRUE(isThere("main_game", "m_mainContent"));
}

}  // namespace
}  // namespace qf::game
