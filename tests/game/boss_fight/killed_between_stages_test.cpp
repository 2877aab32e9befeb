/*
 * Plays the way from one stage to the next, through the boss fight and the ranking, and breaks it
 * at each step, either by a long absence or by killing the game. A table pairs a predicate for
 * each step with what the records must then hold. One test walks the table in a single game; the
 * other runs once for each pair of step and starting stage. Both let time pass until the predicate
 * holds, then compare purses of the currencies that outlast a stage. The walk waits for the steps
 * in turn, so the table has to keep the order in which the game reaches them.
 */
#include <map>
#include <optional>
#include <vector>

#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/saved_data_manager.h"
#include "engine/inject/signal_bus.h"
#include "game/app/drive/player.h"
#include "game/boss_fight/boss_fight_screen.h"
#include "game/boss_fight/boss_fight_service.h"
#include "game/model/game_signals.h"
#include "game/social/cool_kids_screen.h"
#include "game/story/pp_controller.h"
#include "game/ui/loading/loading_screen.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

using cranwork::Content;
using Phase = BossFightScreen::Phase;
using Purse = std::map<std::string, double>;

/// None while another scene is loading.
template <class T>
T* Service(TestGame& game) {
  return game.app().scenes().container().TryResolve<T>();
}

bool IsOnTop(TestGame& game, std::string_view screenClass) {
  auto* screens = Service<ScreenManager>(game);
  const UIScreen* top = screens ? screens->GetLastScreen() : nullptr;
  // The null test comes first because typeid of a dereferenced null pointer throws. On the object
  // it gives the concrete screen's type, so a screen derived from the named one does not match.
  return top && TypeName(typeid(*top)) == screenClass;
}

bool IsAt(TestGame& game, Phase phase) {
  const BossFightScreen* fight = game.Find<BossFightScreen>();
  return fight && fight->phase() == phase;
}

bool IsStoryAt(TestGame& game, int framesLeft) {
  const auto* story = Service<PPController>(game);
  // The index counts from zero: of 10 frames the last has index 9, and 10 - 9 - 1 leaves 0; at
  // index 5 there are 4 left.
  return story && story->isPlaying() && story->frameCount() - story->currentFrameIndex() - 1 == framesLeft;
}

bool HasClimbed(TestGame& game) {
  const CoolKidsScreen* ranking = game.Find<CoolKidsScreen>();
  // The ranking is on top before this button is active, which is what tells RankingPaid from
  // Ranking.
  return ranking && ranking->node().Find("continue")->isActive();
}

bool IsLoading(TestGame& game) { return game.app().scenes().currentName() != kGameScene; }

struct Step {
  const char* name;
  bool (*isReached)(TestGame&);
  /// Whether the records are written in the last instant. Otherwise they are as the last timed pass left them.
  bool isSaved;
  /// Whether the game is then in the stage left, or in the next. None where that depends on the timed pass.
  std::optional<bool> isInNextStage;
};

// Lambdas without captures convert to the plain function pointer in Step, so a predicate can use
// nothing but the game it is given. JustAscended and Results wait for the same phase and differ
// only in whether the records are written before the kill.
const Step kSteps[] = {
    {"Confirmation", [](TestGame& g) { return IsOnTop(g, "BossFightConfirmationScreen"); }, true, false},
    {"ClosingScene", [](TestGame& g) { return IsStoryAt(g, 4); }, true, false},
    {"Fight", [](TestGame& g) { return IsAt(g, Phase::Fighting); }, true, false},
    {"TimeUp", [](TestGame& g) { return IsAt(g, Phase::Ending); }, true, false},
    {"JustAscended", [](TestGame& g) { return IsAt(g, Phase::Results); }, false, std::nullopt},
    {"Results", [](TestGame& g) { return IsAt(g, Phase::Results); }, true, true},
    {"Trunk", [](TestGame& g) { return IsOnTop(g, "UIGachaScreen"); }, false, std::nullopt},
    {"LastFrame", [](TestGame& g) { return IsStoryAt(g, 0); }, true, true},
    {"Ranking", [](TestGame& g) { return IsOnTop(g, "CoolKidsScreen"); }, true, true},
    {"RankingPaid", HasClimbed, true, true},
    {"Loading", IsLoading, false, true},
};

/// A step on the way from a stage to the next.
struct Road {
  int fromStage;
  Step step;
};

// googletest finds this by its name and builds the test names from it, such as Stage1Fight. Step
// names must therefore be unique and hold only letters, digits and underscores.
void PrintTo(const Road& road, std::ostream* out) { *out << "Stage" << road.fromStage << road.step.name; }

std::vector<Road> Roads() {
  std::vector<Road> roads;
  for (const int stage : {1, 2}) {
    for (const Step& step : kSteps) roads.push_back({stage, step});
  }
  return roads;
}

std::string StageId(int number) { return Format("stage_00{0}", number); }

class BetweenStages : public TestTown {
 protected:
  // The predicate is asked before any time passes, so a step already reached returns at once. The
  // limit of 300 seconds counts anew in each call, as each has its own player.
  void PlayUntil(const std::function<bool()>& isReached) {
    Player player(game.driver());
    while (!isReached()) {
      if (player.seconds() > 300) throw Error("The step is never reached");
      // The player would sit out the whole load in one move.
      if (game.Find<LoadingScreen>()) {
        game.driver().WaitFrames(1);
      } else {
        // The moves are small so that a brief step, such as a single story frame, is not played
        // past between two checks.
        player.PlayFor(player.seconds() + 0.01);
      }
    }
  }

  /// All that outlasts a stage.
  Purse purse() {
    // Zero amounts are left out, so a currency at 0 and one that is not listed compare equal.
    Purse held;
    for (const auto& currency : currencies().GetAllCurrencies()) {
      if (currency->instanceId() != "idle_currency" && currency->Get() != 0)
        held[currency->instanceId()] = currency->Get();
    }
    return held;
  }
  void Save() { game.Resolve<cranwork::ISavedDataManager>().SerializeSavedData(); }
  Content& content() { return game.Resolve<Content>(); }
};

TEST_F(BetweenStages, AnAbsenceAtEveryStepHoldsNothingUpAndPaysNothing) {
  PublishSettings(R"({"boss_fight_duration": 2})");
  game.Start();
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    PlayUntil([&] { return step.isReached(game); });
    if (game.Find<LoadingScreen>()) break;
    const Purse before = purse();
    game.Run("away 7200");
    EXPECT_EQ(purse(), before);
  }
  game.Run("play stage 2");
}

class KilledBetweenStages : public BetweenStages, public testing::WithParamInterface<Road> {};

TEST_P(KilledBetweenStages, TheGameGoesOnAndThePrizesArePaidOnce) {
  const auto& [from, step] = GetParam();
  const std::string left = StageId(from);
  const std::string next = StageId(from + 1);
  PublishSettings(R"({"boss_fight_duration": 2})");
  game.Start();
  if (from > 1) game.Run(Format("play stage {0}", from));
  PlayUntil([&] { return IsOnTop(game, "BossFightConfirmationScreen"); });
  // For the steps that do not save, these are the oldest records that the restart can find; a
  // timed pass may have written later ones.
  Save();
  const Purse unpaid = purse();
  Purse paid;
  const auto playOn = [&](bool (*isReached)(TestGame&)) {
    PlayUntil([&] {
      // The service is looked up first because content() needs it to be there. The purse is taken
      // again at each check while no stage is current, and before the predicate is asked, so paid
      // ends as the last purse between the stages, that of the step itself included.
      if (Service<Content>(game) && !content().currentStage()) paid = purse();
      return isReached(game);
    });
  };
  playOn(step.isReached);
  if (step.isSaved) Save();
  game.Kill();

  game.Start();
  int fights = 0;
  // Subscribed after the restart, so a fight that ended before the kill is not counted.
  const Subscription counting = game.app().signalBus().Subscribe<OnBossFightEndSignal>([&] { ++fights; });
  if (step.isInNextStage) EXPECT_EQ(content().currentStageId(), *step.isInNextStage ? next : left);
  // Where the table leaves the stage open, the loaded records decide which of the two outcomes is
  // checked.
  const bool isToFightAgain = content().currentStageId() == left;
  if (isToFightAgain) {
    EXPECT_EQ(purse(), unpaid);
    // The fight is played again up to the load, which fills paid anew from this second run.
    playOn(IsLoading);
    game.Run(Format("play stage {0}", from + 1));
  }
  // Without this, a paid purse equal to the unpaid one would let the next check pass though no
  // prize was given.
  EXPECT_NE(paid, unpaid);
  EXPECT_EQ(purse(), paid);

  ASSERT_EQ(content().currentStageId(), next);
  // Waiting for a goal shows that the new stage can be played, and leaves time for a fight wrongly
  // started again to be counted.
  PlayUntil([&] { return content().currentStage()->stageSavedData().GetNumberOfCompletedGoals() > 0; });
  EXPECT_EQ(fights, isToFightAgain ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(At, KilledBetweenStages, testing::ValuesIn(Roads()), testing::PrintToStringParamName());

}  // namespace
}  // namespace qf::game
