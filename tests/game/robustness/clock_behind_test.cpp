#include <gmock/gmock.h>

#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "support/test_game.h"

namespace qf {
namespace {

double Glow(TestGame& game) { return game.State()["currencies"]["idle_currency"].AsDouble(); }

TEST(ClockBehind, ATownThatRanAheadOfTimeProducesAtOnceWhenTheTimeIsRightAgain) {
  TestGame game;
  game.Start();
  game.Run("play 300");
  const Millis rightTime = game.clock().UtcNow();
  game.Quit();

  game.clock().SetUtcNow(rightTime + kDay);
  game.Start();
  game.Run("play 30");
  const double ahead = Glow(game);
  game.Quit();

  game.clock().SetUtcNow(rightTime);
  game.Start();
  const double before = Glow(game);
  double oneCycle = 0;
  for (const auto& building : game.Resolve<cranwork::Content>().currentStage()->generatorEntities()) {
    if (building->IsBought()) oneCycle += building->payout();
  }
  EXPECT_LE(before, ahead + oneCycle) << "nothing is paid twice: at most the cycle that each building finishes";
  game.Run("away 600");
  EXPECT_GT(Glow(game), before) << "production waits for the time of the stamps that the clock ahead wrote";
  game.Run("play 30");
}

}  // namespace
}  // namespace qf
