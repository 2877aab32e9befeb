#include <gmock/gmock.h>

#include <deque>

#include "base/random.h"
#include "engine/drive/driver.h"
#include "game/app/drive/player.h"
#include "support/test_game.h"

namespace qf::game {
namespace {

constexpr double kMostLost = 0.5;

/// What a kill may not take back: all of the state that does not grow by itself.
struct Snapshot {
  double seconds;
  Json state;
};

Json Lasting(Json state) {
  Json lasting = Json::Object{{"stage", state["stage"]}, {"generators", state["generators"]}};
  Json::Object currencies;
  for (const auto& [id, amount] : state["currencies"].AsObject()) {
    if (id != "idle_currency") currencies.emplace_back(id, amount);
  }
  lasting.Set("currencies", std::move(currencies));
  return lasting;
}

class KilledAtRandom : public testing::TestWithParam<int> {};

// The player is killed at chance moments of its play; each time the game comes back as it was at most half a second
// before.
TEST_P(KilledAtRandom, LosesNoMoreThanTheLastHalfSecond) {
  Random random(GetParam());
  TestGame game;
  game.lessons = true;
  game.Start();
  for (int kill = 0; kill < 6; ++kill) {
    SCOPED_TRACE(kill);
    Player player(game.driver());
    player.PlayFor(random.Range(2, 30));

    // Each frame from here on could be the last.
    std::deque<Snapshot> recent;
    const auto note = [&] {
      recent.push_back({game.clock().RealSeconds(), Lasting(game.State())});
      while (recent.front().seconds < recent.back().seconds - kMostLost - 1e-6) recent.pop_front();
    };
    note();
    const Subscription noting = game.driver().advancing().Subscribe([&](double) { note(); });
    player.PlayFor(player.seconds() + random.Range(1, 200) / 60.0);
    note();
    const Json last = recent.back().state;
    game.Kill();

    game.Start();
    const Json restored = Lasting(game.State());
    EXPECT_TRUE(std::ranges::any_of(recent, [&](const Snapshot& each) { return each.state == restored; }))
        << "restored " << restored.Dump() << "\nlast " << last.Dump();
  }
  EXPECT_THAT(game.log.errors, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Seed, KilledAtRandom, testing::Values(1, 2));

}  // namespace
}  // namespace qf::game
