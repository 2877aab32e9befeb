/*
 * Plays the boss fight through its screen and service, and checks the tiers won, the prizes paid
 * and the signals sent. A fight starts by signal or straight from the service, goes through its
 * instructions unless they were seen before, waits in Ready for a first move, runs its clock and
 * ends in Results, where the claim closes it. Prizes are granted when the fight ends, and the
 * claim only leads on to the callback that counts it finished. The fixture gathers end signals in
 * a list that stays empty while no fight has ended.
 */
#include <gmock/gmock.h>

#include <set>

#include "cranwork/progression/content.h"
#include "cranwork/progression/content_events.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/device/preferences.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "game/boss_fight/boss_fight_dialogs.h"
#include "game/boss_fight/boss_fight_screen.h"
#include "game/boss_fight/boss_fight_screen_controller.h"
#include "game/boss_fight/boss_fight_service.h"
#include "game/boss_fight/boss_fight_signals.h"
#include "game/boss_fight/fighters.h"
#include "game/boss_fight/reward_view.h"
#include "game/goals/goal_panel.h"
#include "game/model/ascension.h"
#include "game/model/game_events.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

using Phase = BossFightScreen::Phase;

TEST(BossFightTiers, MoveUpOneAtATimeAndMeasureTheBandInBetween) {
  BossFightTiers tiers({{0, {"a"}}, {50, {"b"}}, {120, {"c"}}, {130, {"d"}}});
  tiers.SetPower(45);
  EXPECT_FALSE(tiers.HasAscensioned());
  tiers.SetPower(55);
  // HasAscensioned is no plain question: it moves up one tier when the power reaches the next, and
  // tells whether it did. Calling it once more or less changes the checks that follow.
  EXPECT_TRUE(tiers.HasAscensioned());
  EXPECT_EQ(tiers.GetCurrentLevelAscendPowerEarned(), 5);
  // The band runs from 50 to 120, so 70 are needed, and a power of 55 has earned 5 of them.
  EXPECT_EQ(tiers.GetAscendPowerRequiredForNextLevel(), 70);
  EXPECT_FLOAT_EQ(tiers.AscendPowerRequiredProgress(), 5.0f / 70);

  tiers.SetPower(500);
  // 500 is beyond every tier, yet each call climbs just one: to the third, to the fourth, then no
  // further.
  EXPECT_TRUE(tiers.HasAscensioned());
  EXPECT_FALSE(tiers.IsLastAscend());
  EXPECT_TRUE(tiers.HasAscensioned());
  EXPECT_FALSE(tiers.HasAscensioned());
  EXPECT_EQ(tiers.CurrentAscensionRewardGroupId(), 4);
  // In the last tier the earned power stops at the width of the band before it, 130 - 120 = 10,
  // and not at 500 - 130.
  EXPECT_EQ(tiers.GetCurrentLevelAscendPowerEarned(), 10);
}

TEST(BossFightTiers, ABandWithoutWidthIsFull) {
  // No tiers at all, and two tiers at the same power: either way the width is 0, and the progress
  // is 1 and not a division by zero.
  for (BossFightTiers tiers : {BossFightTiers({}), BossFightTiers({{5, {"a"}}, {5, {"b"}}})}) {
    tiers.SetPower(5);
    EXPECT_EQ(tiers.AscendPowerRequiredProgress(), 1);
  }
}

class BossFight : public TestTown {
 protected:
  void SetUp() override {
    game.Start();
    // Past whatever opens the stage.
    game.Run("play 10");
    // The prizes are paid only for a stage whose goals are met.
    const_cast<cranwork::StageData&>(stage())._numberOfGoalsRequired = 0;
    listening += signals().Subscribe<OnBossFightEndSignal>([this](const auto& end) { ends.push_back(end); });
  }

  const cranwork::StageData& stage() { return game.Resolve<cranwork::Content>().currentStage()->stageData(); }
  // Hands out the loaded record itself to be changed in place, so tests alter it before the fight
  // begins.
  std::vector<cranwork::AscensionRewardGroup>& Prizes() {
    const auto& records = game.Resolve<cranwork::IStaticDataManager>();
    const auto prizes = records.GetData<OrvikAscensionRewardData>(stage()._ascensionRewardId);
    return const_cast<OrvikAscensionRewardData&>(*prizes)._ascensionRewardGroups;
  }
  SignalBus& signals() { return game.app().signalBus(); }
  BossFightService& service() { return game.Resolve<BossFightService>(); }
  // Looked up on each call, and good only while a fight is shown: after an exit the service has no
  // screen to give.
  BossFightScreen& fight() { return *Handle<BossFightScreen>(service().shownScreen()); }
  void Until(Phase phase) {
    game.driver().WaitUntil("phase", [&] { return fight().phase() == phase; });
  }
  void ReadInstructions() {
    for (const char* button : {"duck", "jump", "ok"}) Tap(Format("BossFightInfoScreen/{0}", button));
  }
  void Claim() {
    // The phase alone is not enough, because the button stays off while the rewards are still
    // climbing in.
    game.driver().WaitUntil("claim", [&] { return fight().phase() == Phase::Results && CanClaim(); });
    Tap("results/claim");
  }
  bool CanClaim() { return At("results/claim").Get<Button>()->interactable(); }
  // Marks the instructions as seen, so that the fight goes straight to Ready. The jump at the end
  // is the first move, which sets the clock going.
  void Begin(bool isDebug = false) {
    game.app().preferences().SetInt("AlreadyPassedOnBossFightScreen", 1);
    service().StartFight({"slink", "mirela", [this] { ++finished; }}, isDebug);
    Until(Phase::Ready);
    game.Run("tap BossFightScreen/jump");
  }

  int finished = 0;
  std::vector<OnBossFightEndSignal> ends;
  // Declared last and so destroyed first, which ends the subscription before the list it writes to
  // is gone.
  Lifetime listening;
};

TEST_F(BossFight, TheAscendButtonAsksFirst) {
  int confirmed = 0;
  listening += game.Resolve<cranwork::IEventManager>().Subscribe<AscensionConfirmedEvent>([&] { ++confirmed; });
  signals().Fire<OnAscendButtonClickedSignal>();
  Wait();
  // The button only opens the question. The event comes from the confirm tap.
  EXPECT_TRUE(Says("Episode 1 complete!"));
  EXPECT_EQ(confirmed, 0);
  Tap("BossFightConfirmationScreen/confirm");
  EXPECT_EQ(confirmed, 1);
}

// Each stage's confirmation tells its own ending and its own tip, and none repeats another's.
TEST_F(BossFight, EachStageEndsWithItsOwnStoryAndTip) {
  const I18N& i18n = game.Resolve<I18N>();
  const auto& stageIds = game.Resolve<cranwork::Content>().contentData()._stageIds;
  ASSERT_GE(stageIds.size(), 8u);
  std::set<std::string> seen;
  for (const std::string& stage : stageIds) {
    for (const std::string_view key : {BossFightConfirmationScreen::STORY_KEY, BossFightConfirmationScreen::TIP_KEY}) {
      const std::string own = Format("{0}.{1}", key, stage);
      EXPECT_TRUE(i18n.Has(own)) << own;
      // Stories and tips share one set, so a tip that equals some story fails as well as one that
      // equals another tip.
      EXPECT_TRUE(seen.insert(i18n.Get(own)).second) << own << " repeats another stage's text";
    }
  }
  signals().Fire<OnAscendButtonClickedSignal>();
  Wait();
  EXPECT_EQ(TextAt("BossFightConfirmationScreen/story"), i18n.Get("screen.boss_fight_confirmation.story.stage_001"));
  EXPECT_EQ(TextAt("BossFightConfirmationScreen/tip"), i18n.Get("screen.boss_fight_confirmation.card.stage_001"));
}

TEST_F(BossFight, DodgingEverythingWinsEveryTierAndPaysOnceBeforeTheTrunk) {
  int middles = 0;
  std::vector<OnBossFightRewardsCollectedSignal> claims;
  listening += signals().Subscribe<OnBossFightMiddleSignal>([&] { ++middles; });
  listening += signals().Subscribe<OnBossFightRewardsCollectedSignal>([&](const auto& s) { claims.push_back(s); });
  const double pearls = currencies().GetCurrencyAmount("hard_currency");

  signals().Fire(StartBossFightSignal{"velvina", "tobin", [this] { ++finished; }});
  Wait(1);
  ReadInstructions();
  // Stops at the end signal, or after 400 steps of 0.1 seconds, 40 in all, which leaves room
  // beyond the fight's 30.
  for (int i = 0; i < 400 && ends.empty(); ++i) game.Run("play 0.1");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].dodgesPercentage, 1);
  EXPECT_EQ(ends[0].rewardGroup, 3);
  EXPECT_EQ(middles, 1);
  // The stage has moved on and the pearls are paid before anything is claimed, so leaving the
  // results early could lose neither.
  EXPECT_EQ(game.Resolve<cranwork::Content>().currentStageId(), "stage_002");
  EXPECT_GT(currencies().GetCurrencyAmount("hard_currency"), pearls);
  const double paid = currencies().GetCurrencyAmount("hard_currency");

  EXPECT_FALSE(CanClaim());
  Claim();
  Wait(1);
  ASSERT_EQ(claims.size(), 1u);
  // The claim names the stage that was fought, although the current one is already stage_002.
  EXPECT_EQ(claims[0].currentStageId, "stage_001");
  // The callback waits until the trunk is done with, and must then come just once.
  EXPECT_EQ(finished, 0);
  game.Run("play 20");
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(currencies().GetCurrencyAmount("hard_currency"), paid);
}

TEST_F(BossFight, StandingStillIsHitByEveryThrowAndWinsTheFirstTierAlone) {
  Begin();
  EXPECT_EQ(TextAt("fightHud/time"), "30");
  Until(Phase::Results);
  EXPECT_EQ(ends.at(0).dodgesPercentage, 0);
  // Not one dodge is needed for the first tier, so a lost fight still pays something.
  EXPECT_EQ(ends.at(0).rewardGroup, 1);
  // Throws that are over leave the list. If they stayed, it would grow through the whole fight.
  EXPECT_LE(fight().enemy().projectiles().size(), 2u);
}

TEST_F(BossFight, TheTierWonShowsWhatItGrants) {
  std::vector<cranwork::CurrencyAmount> granted;
  // Subscribed before the fight, because the grant is announced as it ends, before the rows are
  // shown.
  listening += game.Resolve<cranwork::IEventManager>().Subscribe<cranwork::AscensionCompletePlayerEvent>(
      [&](const auto& e) { granted = e.rewardResults; });
  Begin();
  Until(Phase::Results);
  Wait(0.1);
  ASSERT_FALSE(granted.empty());
  std::vector<std::string> expected;
  for (const auto& amount : granted) expected.push_back("x" + ToDisplayableStringFloor(amount.currencyAmount));
  const auto rows = fight().node().FindAllInChildren<BossFightRewardGroupItem>();
  ASSERT_FALSE(rows.empty());
  std::vector<std::string> shown;
  for (const Text* text : rows.front()->node().FindAllInChildren<Text>()) {
    // The amounts are told from a row's other texts by their leading x.
    if (text->text().starts_with("x")) shown.push_back(text->text());
  }
  EXPECT_EQ(shown, expected);
  // Beside the cards, the row says what they are.
  const std::string named = Handle<Text>(rows.front()->node().Find("prizes")->Get<Text>())->text();
  for (const auto& amount : granted)
    EXPECT_THAT(named, testing::HasSubstr(ToDisplayableStringFloor(amount.currencyAmount)));
}

// Dodging everything wins all three tiers, whose grant holds the rewards of each: each row shows its own, once, and
// no row a guess beside them.
TEST_F(BossFight, EachTierWonShowsItsOwnPartOfTheGrant) {
  std::vector<cranwork::CurrencyAmount> granted;
  listening += game.Resolve<cranwork::IEventManager>().Subscribe<cranwork::AscensionCompletePlayerEvent>(
      [&](const auto& e) { granted = e.rewardResults; });
  signals().Fire(StartBossFightSignal{"velvina", "tobin", [this] { ++finished; }});
  Wait(1);
  ReadInstructions();
  for (int i = 0; i < 400 && ends.empty(); ++i) game.Run("play 0.1");
  Until(Phase::Results);
  Wait(0.1);
  ASSERT_EQ(ends.at(0).rewardGroup, 3);
  std::vector<std::string> expected;
  for (const auto& amount : granted) expected.push_back("x" + ToDisplayableStringFloor(amount.currencyAmount));
  const auto rows = fight().node().FindAllInChildren<BossFightRewardGroupItem>();
  ASSERT_EQ(rows.size(), 3u);
  std::vector<std::string> shown;
  // Amounts are gathered row by row into one list. It equals the grant only if each amount stands
  // in one row, in the grant's order, with none missing or shown twice.
  for (const BossFightRewardGroupItem* row : rows) {
    for (const Text* text : row->node().FindAllInChildren<Text>()) {
      if (text->text().starts_with("x")) shown.push_back(text->text());
    }
  }
  EXPECT_EQ(granted.size(), 3u);
  EXPECT_EQ(shown, expected);
}

TEST_F(BossFight, ALongListScrollsAndATapHurriesTheClimb) {
  // Seven tiers that ask for no power, so all are won however the fight goes, and their rows are
  // too many for the list to show at once.
  Prizes().assign(7, {0, {"reward_acorns_few", "reward_pearls_few"}});
  Begin();
  game.Run("play 12");
  service().ForceFinish();
  Until(Phase::Results);
  Text& label = *At("results/claim/label").Get<Text>();
  // Grey is set by hand, so that the white found later must come from the button being switched
  // on.
  label.SetColor({0.5f, 0.5f, 0.5f, 1});
  const double start = game.app().time().gameTime();
  Wait(0.2);
  game.Run("tap results/ribbon/title");
  game.driver().WaitUntil("claim", [&] { return CanClaim(); });
  EXPECT_EQ(label.color(), (Color{1, 1, 1, 1}));
  // Seven rows at 0.7 seconds each make 4.9, half a second either way, counted from before the
  // short wait and the tap.
  EXPECT_NEAR(game.app().time().gameTime() - start, 7 * 0.7, 0.5);
  EXPECT_LT(At("results/list").Get<ScrollView>()->verticalNormalizedPosition(), 0.1f);
}

TEST_F(BossFight, TheWrongMoveIsAHitAndCannotBeTakenBack) {
  Begin();
  const BossFightProjectile& thrown = *fight().enemy().projectiles().front();
  // Long enough for the throw to be near, so that the move made now is the one that decides.
  Wait(0.55);
  // A low throw is to be jumped and a high one ducked, so this picks the wrong move. The right one
  // follows at once and must not earn any power.
  game.Run(thrown.isLow() ? "tap BossFightScreen/duck" : "tap BossFightScreen/jump");
  game.Run(thrown.isLow() ? "tap BossFightScreen/jump" : "tap BossFightScreen/duck");
  Wait(1.2);
  EXPECT_EQ(TextAt("power/earned"), "0");
}

TEST_F(BossFight, ThePauseHoldsTheClockWhileItsPagesStillTurn) {
  Begin();
  Tap("BossFightScreen/info");
  const float spent = fight().TimeSpendInFight();
  ReadInstructions();
  EXPECT_FALSE(screens().AnyScreenShown());
  // Compared exactly, because the clock must not move at all while the pages are read.
  EXPECT_EQ(fight().TimeSpendInFight(), spent);
  Tap("BossFightScreen/duck");
  EXPECT_GT(fight().TimeSpendInFight(), spent);
}

TEST_F(BossFight, WithoutAThrowOrARewardItStillFinishes) {
  Prizes().clear();
  Begin();
  // Ended before a throw is out, so the share of dodges is 0 of 0 and must come out as 0.
  service().ForceFinish();
  Claim();
  EXPECT_EQ(ends.at(0).dodgesPercentage, 0);
  // Finished straight after the claim, as without prizes there is no trunk to sit through.
  EXPECT_EQ(finished, 1);
}

TEST_F(BossFight, ADebugFightIsEndlessAndLeavesTheScreenFitForARealOne) {
  Begin(/*isDebug=*/true);
  // Past the 30 seconds that end a real fight. The debug clock counts up instead, and shows whole
  // seconds.
  Wait(40.2);
  EXPECT_EQ(TextAt("fightHud/time"), "40");
  At("firstSpeed/slider").Get<Slider>()->SetValue(4);
  Tap("BossFightScreen/exit");
  EXPECT_EQ(service().shownScreen(), nullptr);
  // Leaving by the exit sends no end signal, so a debug fight pays nothing.
  EXPECT_TRUE(ends.empty());

  Begin();
  // The 4 set in the debug fight must not carry over: the tuner is back at 1.5.
  EXPECT_EQ(At("firstSpeed").Get<BossFightTuner>()->value(), 1.5f);
  game.Run("play 5");
  EXPECT_NE(TextAt("power/earned"), "0");
}

}  // namespace
}  // namespace qf::game
