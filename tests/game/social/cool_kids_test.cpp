/*
 * Checks the ranking that places the family among the cool kids, first on the manager alone and
 * then through its screen. Friends won in earlier stages, or a place stored in the preferences,
 * give the initial position; a climb then picks a final one, which the screen stores along with
 * paying the reward it carried. The tests reach the stages' counts through the manager and its
 * saved data, so each sets up its own starting place.
 */
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/static_data_manager.h"
#include "game/services/prefs_manager.h"
#include "game/social/cool_kids_list.h"
#include "game/social/cool_kids_screen.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

constexpr std::string_view kPlaceKey = CoolKidsListManager::COOL_KIDS_LIST_POSITION_KEY;

class CoolKids : public TestTown {
 protected:
  void SetUp() override { game.Start(); }

  CoolKidsListManager& ranking() { return game.Resolve<CoolKidsListManager>(); }

  // Starts from empty saved data, so that a loop can call it again with a smaller number. The
  // reset of the stage amount closes the stage, which makes the friends just added count as
  // earlier ones.
  void EarnInEarlierStages(int friends) {
    ranking().list()->savedData().Reset();
    ranking().AddFriendsStageAmount(friends);
    ranking().ResetFriendsStageAmount();
  }
};

TEST_F(CoolKids, FriendsOfEarlierStagesPlaceTheFamilyAboveItsEquals) {
  for (const auto& [friends, place] : {std::pair{0, 31}, {29, 31}, {30, 30}, {39999, 2}, {40000, 1}, {999999, 1}}) {
    EarnInEarlierStages(friends);
    // Friends of the running stage must not move the initial place: 500 would pass the threshold
    // of 30, yet a family with 0 earlier friends stays at 31.
    ranking().AddFriendsStageAmount(500);
    EXPECT_EQ(ranking().GetInitialPosition(), place) << friends;
  }
}

TEST_F(CoolKids, AStoredPlaceHoldsAndNoClimbLeavesTheTable) {
  // A stored place outside the table is brought to its nearest end: -4 becomes 1 and 99 becomes
  // 31.
  for (const auto& [stored, initial] : {std::pair{17, 17}, {2, 2}, {1, 1}, {-4, 1}, {99, 31}}) {
    game.Resolve<PrefsManager>().Set(kPlaceKey, stored);
    CoolKidsListManager next(game.Resolve<cranwork::DependencyContainer>(), game.app().random());
    next.SetFinalPosition();
    const int place = next.QuillfensFinalPosition();
    EXPECT_EQ(next.GetInitialPosition(), initial);
    // A climb is one or two places and stops at the first: from 17 to 16 or 15, from 2 or 1 to 1.
    EXPECT_THAT(place, testing::AnyOf(std::max(1, initial - 1), std::max(1, initial - 2)));
    EXPECT_EQ(std::ssize(next.GetFriendsAbove(99)), place - 1);
    // The first entry below carries the family's place plus three, so 4 when the family ends
    // first.
    EXPECT_EQ(next.GetFriendsBelow(1).at(0).FinalPosition, place + 3);
  }
}

TEST_F(CoolKids, AMainGameWithoutItsTablePutsTheFamilyFirstAndSaysSo) {
  game.Resolve<cranwork::IStaticDataManager>().Cleanup();
  const CoolKidsListManager none(game.Resolve<cranwork::DependencyContainer>(), game.app().random());
  EXPECT_EQ(none.GetInitialPosition(), 1);
  // The constructor logs the first error and the question for the position the second. The
  // exchange also takes both out of the log.
  EXPECT_THAT(std::exchange(game.log.errors, {}),
              testing::ElementsAre("[CoolKidsListManager.CoolKidsListManager] No CoolKidsList Found!",
                                   "[CoolKidsListManager.GetIndexByFriendsAmount] No CoolKidsList can't be null!"));
  game.Kill();
}

TEST_F(CoolKids, AClimbPaysWhatItShowedAndStoresThePlace) {
  // In second place, so that only the kid with the silver trunk is passed.
  EarnInEarlierStages(39999);
  const double acorns = currencies().GetCurrencyAmount("soft_currency");
  screens().Open<CoolKidsScreen>({.ShowRewardInfo = true, .RaisePosition = true});
  const auto* carried = At("CoolKidsScreen").FindInChildren<CoolKidsScreenRewardRankingView>();
  ASSERT_TRUE(carried);
  // The amount is copied before the run below moves the screens on, so the later sum does not lean
  // on the view.
  const double shown = carried->data().amounts.at(0).currencyAmount;

  game.Run("until screen UIGachaScreen");
  EXPECT_EQ(game.Resolve<PrefsManager>().Get(kPlaceKey, 0), 1);
  EXPECT_TRUE(Says("1 - Tobin Quillfen"));
  EXPECT_TRUE(Says("4 - Duchess Dapple"));
  EXPECT_EQ(currencies().GetCurrencyAmount("soft_currency"), acorns + shown);
  game.Run("play 45");
  EXPECT_FALSE(screens().IsShown<CoolKidsScreen>());
}

TEST_F(CoolKids, AtTheTopTheFamilyStaysAndSaysWhy) {
  EarnInEarlierStages(99999);
  screens().Open<CoolKidsScreen>({.ShowRewardInfo = true, .RaisePosition = true});
  Wait(15);
  EXPECT_TRUE(Says("1 - Tobin Quillfen"));
  // One place above the first would be 0, which is refused with this warning.
  EXPECT_THAT(game.log.warnings, testing::Contains("0 can't be minor than 1").Times(3));
  Tap("CoolKidsScreen/continue");
}

TEST_F(CoolKids, TheStoryShowsItWithoutAClimb) {
  ranking().AddFriendsStageAmount(7);
  screens().Open<CoolKidsScreen>({.OverrideTutorialLayer = true});
  Wait(4);
  // Seven friends are short of the 30 that the next place takes.
  EXPECT_TRUE(Says("31 - Tobin Quillfen"));
  EXPECT_FALSE(At("CoolKidsScreen").FindInChildren<CoolKidsScreenRewardRankingView>());
  Tap("CoolKidsScreen/continue");
  EXPECT_FALSE(screens().IsShown<CoolKidsScreen>());
  // Without RaisePosition no place is stored, but the stage's seven friends are still cleared from
  // its count.
  EXPECT_FALSE(game.Resolve<PrefsManager>().Has(kPlaceKey));
  EXPECT_EQ(ranking().list()->savedData().FriendsStageAmount(), 0);
}

TEST_F(CoolKids, BuyingMakesFriends) {
  game.Run("play 30");
  EXPECT_GT(ranking().TotalFriends(), 1);
}

}  // namespace
}  // namespace qf::game
