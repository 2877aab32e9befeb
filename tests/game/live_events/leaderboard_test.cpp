/*
 * Checks the event leaderboard from the server's answer to the prizes: reading and caching a
 * board, foretelling scores, ranking the family, choosing reward tiers, and listing friends. The
 * fixture publishes the settings and one finished event, starts the game and then adds four reward
 * tiers to its static data. Edition, Row, the published event and three of the tiers describe the
 * same event, id 7 with content "ev", and must stay in step. Requests are answered while game time
 * runs, so most tests call the manager, run the game for a moment and look at what the callbacks
 * stored.
 */
#include <gmock/gmock.h>

#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/static_data_manager.h"
#include "game/live_events/leaderboard_manager.h"
#include "game/services/live_events_service.h"
#include "game/services/prefs_manager.h"
#include "game/social/facebook_sdk_manager.h"
#include "support/test_game.h"
#include "veltrane/resources/players.h"
#include "veltrane/sdk.h"
#include "vendors/social_login.h"

namespace qf::game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A fixed moment in milliseconds, passed as the current time, so that the foretold scores do not
// depend on the clock of the machine.
constexpr Millis kNow = 1'700'000'000'000;

veltrane::Event Edition(int id = 7) {
  veltrane::Event edition{.id = id, .content = "ev", .duration = 8};
  veltrane::LeaderboardDefinition main;
  main.id = 1;
  main.name = "main";
  edition.leaderboardDefinitions.push_back(main);
  return edition;
}

// The attribute names are built from the event's content and id, "ev.7." and then the field, so a
// row made here fits only the default Edition. The time is stored as a double, which holds whole
// milliseconds of this size exactly.
veltrane::Score Row(std::string player, double amount, double perSecond, Millis measured, double boost) {
  veltrane::Score score{.playerId = std::move(player)};
  score.attributes["ev.7.attributes_timestamp"] = static_cast<double>(measured);
  score.attributes["ev.7.currency_per_second"] = perSecond;
  score.attributes["ev.7.currency_amount"] = amount;
  score.attributes["ev.7.boost_milliseconds_remaining"] = boost;
  return score;
}

class Leaderboard : public testing::Test {
 protected:
  Leaderboard() {
    game.server().Publish("remote_settings.json", R"({"event_leaderboard_reward_enabled": true})");
    // Long over, so that no event opens; its board is for one, so that the family stands on it alone.
    game.server().Publish("backend/events.json", R"([{"Id": 7, "Content": "ev", "StartDate": "2020-01-06T18:00:00Z",
        "Duration": 8, "Leaderboards": [{"Name": "main", "Capacity": 1, "AttributeNames": ["currency_amount"]}]}])");
    game.Start();
    auto& staticData = game.Resolve<cranwork::DependencyContainer>().Resolve<cranwork::IStaticDataManager>();
    // The position is the last place that a tier covers: 1 is gold, 2 to 3 silver, 4 to 10 bronze.
    // The tier of "other" is there to show that rewards are filtered by content.
    for (const auto& [id, content, position, reward] : {std::tuple{"ev_top", "ev", 1, "gold"},
                                                        {"ev_podium", "ev", 3, "silver"},
                                                        {"ev_rest", "ev", 10, "bronze"},
                                                        {"other_top", "other", 1, "lead"}}) {
      auto tier = std::make_shared<LeaderboardRewardsData>();
      tier->_id = id;
      tier->contentId = content;
      tier->position = position;
      tier->rewardIds = {reward};
      staticData.AddData(tier);
    }
  }

  LeaderboardManager& Board() { return game.Resolve<LeaderboardManager>(); }
  std::string PlayerId() { return game.Resolve<veltrane::VeltraneSDK>().player().player()->playerId; }

  /// Reads the edition's board from the server, as the event screen does.
  std::optional<std::vector<veltrane::Score>> Read(const veltrane::Event* edition, bool* failed = nullptr,
                                                   bool* hadError = nullptr) {
    std::optional<std::vector<veltrane::Score>> read;
    Board().GetLeaderboardPlayers(
        edition,
        [&](const std::vector<veltrane::Score>* scores) {
          if (scores) read = *scores;
        },
        [&](const veltrane::VeltraneError* error) {
          if (failed) *failed = true;
          if (hadError) *hadError = error != nullptr;
        });
    game.Run("wait 1");
    return read;
  }

  TestGame game;
};

TEST_F(Leaderboard, TheMainGameKeepsNoBoardAndItsPrizesWaitUnclaimed) {
  EXPECT_EQ(&game.Resolve<ILeaderboardAccess>(), static_cast<ILeaderboardAccess*>(&Board()));
  EXPECT_FALSE(Board().IsLeaderboardEnabled());
  EXPECT_FALSE(Board().AreLeaderboardRewardsClaimed());
  EXPECT_FALSE(Board().IsToInitializeLeaderboard());
  // An edition may be absent or have no board defined; both count as having no leaderboard.
  veltrane::Event bare = Edition();
  bare.leaderboardDefinitions.clear();
  EXPECT_FALSE(Board().EventEditionHasLeaderboard(nullptr));
  EXPECT_FALSE(Board().EventEditionHasLeaderboard(&bare));
  const veltrane::Event edition = Edition();
  EXPECT_TRUE(Board().EventEditionHasLeaderboard(&edition));
}

TEST_F(Leaderboard, TheScoreOnlyGrowsAndKeepsFractions) {
  const double before = Board().GetPlayerScore();
  // Amounts of zero or less leave the score as it was, so the two later additions must give
  // exactly 2.5 + 0.25 = 2.75 more.
  Board().AddScore(-5);
  Board().AddScore(0);
  EXPECT_EQ(Board().GetPlayerScore(), before);
  Board().AddScore(2.5);
  Board().AddScore(0.25);
  EXPECT_DOUBLE_EQ(Board().GetPlayerScore(), before + 2.75);
}

TEST_F(Leaderboard, ABoardIsReadOnceInItsDelayAndForetellsEveryScore) {
  // Drops the requests of the start, so that the count further down covers just the two reads of
  // this test.
  std::ignore = game.server().TakeRequestLog();
  const veltrane::Event edition = Edition();
  bool initialised = false;
  Board().TryInitializeLeaderboard(&edition, [&] { initialised = true; });
  game.Run("wait 1");
  EXPECT_TRUE(initialised);
  EXPECT_TRUE(Board().IsLeaderboardEnabled());
  EXPECT_FALSE(Board().GetPlayerLeaderboardKey().empty());

  // Inside the delay the cache answers, for any edition, and nothing goes out.
  const auto cached = Read(nullptr);
  ASSERT_TRUE(cached);
  ASSERT_EQ(cached->size(), 1);
  EXPECT_EQ(cached->front().playerId, PlayerId());
  std::vector<std::string> asked;
  for (const std::string& line : game.server().TakeRequestLog()) {
    if (line.find("leaderboards") != std::string::npos) asked.push_back(line);
  }
  // One request for two reads: the first went to the server, the second was served from the cache.
  EXPECT_THAT(asked, ElementsAre("GET /api/events/7/leaderboards"));

  struct Case {
    veltrane::Score score;
    double expected;
  };
  // The score is the amount plus the rate for the time gone by, and the rate once more for the
  // part of that time under boost. After 30 seconds at 2 a second with 10 seconds of boost that is
  // 100 + 60 + 20 = 180. A measurement from the future adds nothing, and an hour of boost counts
  // only for the 30 seconds that have passed: 100 + 60 + 60 = 220.
  const Case cases[] = {
      {Row("a", 100, 2, kNow - 30 * kSecond, 10'000), 180},
      {Row("future", 100, 2, kNow + 30 * kSecond, 10'000), 100},
      {Row("long boost", 100, 2, kNow - 30 * kSecond, 3'600'000), 220},
  };
  for (const auto& [score, expected] : cases) {
    EXPECT_DOUBLE_EQ(Board().GetCalculatedScore(&score, kNow), expected) << score.playerId;
  }
  veltrane::Score partial = Row("partial", 100, 2, kNow, 0);
  partial.attributes.erase("ev.7.currency_per_second");
  // A row that lacks one of its attributes scores 0, not the 100 that its amount alone would give.
  EXPECT_EQ(Board().GetCalculatedScore(&partial, kNow), 0);
  EXPECT_EQ(Board().GetCalculatedScore(nullptr, kNow), 0);
}

TEST_F(Leaderboard, APlaceWinsItsTierAndNoPlaceWinsNothing) {
  const veltrane::Event edition = Edition();
  std::ignore = Read(&edition);
  EXPECT_EQ(Board().currentEventId(), "ev");

  const auto tiers = Board().GetLeaderboardRewards(&edition);
  std::vector<int> positions;
  for (const auto& tier : tiers) positions.push_back(tier->data().position);
  EXPECT_THAT(positions, ElementsAre(1, 3, 10));
  // A place wins the tier with the lowest position that is not below it: place 2 skips gold and
  // falls to the tier that ends at 3, and place 4 to the one that ends at 10. Place 11 is past the
  // last tier.
  const std::pair<int, const char*> places[] = {
      {1, "gold"}, {2, "silver"}, {3, "silver"}, {4, "bronze"}, {10, "bronze"}};
  for (const auto& [place, reward] : places) {
    EXPECT_THAT(Board().GetLeaderboardRewardsAtPosition(&edition, place), ElementsAre(reward)) << place;
  }
  EXPECT_THAT(Board().GetLeaderboardRewardsAtPosition(&edition, 11), IsEmpty());

  // The family ranks by its foretold score among the others.
  std::vector<veltrane::Score> scores = {Row("a", 500, 0, kNow, 0), Row(PlayerId(), 300, 0, kNow, 0),
                                         Row("b", 100, 0, kNow, 0)};
  // With no rate, no boost and a measurement taken now, each foretold score equals its amount. The
  // family's 300 stands between 500 and 100, which is place 2 and the silver tier.
  Board().CalculatePlayerPosition(&scores, kNow);
  EXPECT_EQ(Board().GetPlayerPosition(), 2);
  EXPECT_THAT(Board().GetPlayerRewardsIds(&edition), ElementsAre("silver"));

  // A family that is not on the board, or a board that is empty or absent, holds no place and wins no prize.
  scores.erase(scores.begin() + 1);
  const std::vector<veltrane::Score> empty;
  using Scores = const std::vector<veltrane::Score>*;
  // Place 2 is still held from the ranking above, so each of these boards must set it back to 0
  // and not leave it standing.
  for (const Scores board : {Scores(&scores), Scores(&empty), Scores(nullptr)}) {
    Board().CalculatePlayerPosition(board, kNow);
    EXPECT_EQ(Board().GetPlayerPosition(), 0);
    EXPECT_THAT(Board().GetPlayerRewardsIds(&edition), IsEmpty());
  }
}

TEST_F(Leaderboard, APrizeWaitsUntilThePrizesAreSwitchedOn) {
  game.server().Publish("remote_settings.json", "{}");
  // The fixture has already started the game with the prizes on, so it is started again under
  // settings that lack the switch.
  game.Restart();
  const veltrane::Event edition = Edition();
  EXPECT_THAT(Board().GetLeaderboardRewards(&edition), IsEmpty());
  EXPECT_THAT(Board().GetLeaderboardRewardsAtPosition(&edition, 1), IsEmpty());
}

TEST_F(Leaderboard, AFailedReadSwitchesTheBoardOffAndHandsOnItsError) {
  game.server().Inject(
      {.route = "GET /api/events/7/leaderboards", .kind = server::Fault::Kind::Refuse, .message = "NO_BOARD"});
  // Marks the prizes as claimed beforehand, so that the last check of this block shows the failed
  // read taking the mark away.
  Board().SetLeaderboardRewardsClaimed();
  const veltrane::Event edition = Edition();
  bool failed = false;
  std::string message;
  Board().TryInitializeLeaderboard(&edition, {}, [&](const veltrane::VeltraneError* error) {
    failed = true;
    if (error) message = error->message;
  });
  game.Run("wait 1");
  EXPECT_TRUE(failed);
  EXPECT_EQ(message, "NO_BOARD");
  EXPECT_FALSE(Board().IsLeaderboardEnabled());
  EXPECT_FALSE(Board().AreLeaderboardRewardsClaimed());

  bool noEdition = false;
  bool withError = false;
  // No board was cached by the failed read, so a null edition cannot be answered and must come
  // back with an error object, not a null one.
  std::ignore = Read(nullptr, &noEdition, &withError);
  EXPECT_TRUE(noEdition);
  EXPECT_TRUE(withError);

  // The tab's retry, with no edition joined, ends in its error action.
  bool retried = false;
  game.Resolve<ILeaderboardAccess>().TryInitializeCurrentLeaderboard({}, [&] { retried = true; });
  game.Run("wait 0.5");
  EXPECT_TRUE(retried);
}

TEST_F(Leaderboard, WithoutFriendsTheFriendsBoardIsTheFamilyAlone) {
  std::vector<veltrane::Score> friends;
  Board().GetLeaderboardFriends([&](const std::vector<veltrane::Score>& scores) { friends = scores; }, {});
  // No game time is run in between: without friends the callback is called before
  // GetLeaderboardFriends returns.
  ASSERT_EQ(friends.size(), 1);
  EXPECT_EQ(friends.front().playerId, PlayerId());
  EXPECT_TRUE(friends.front().attributes.empty());
}

TEST_F(Leaderboard, TheFriendsBoardRanksTheFriendsWhoPlayBesideTheFamily) {
  auto& network = game.app().container().Resolve<vendors::LocalSocialNetwork>();
  // The answer has to be set before the login screen is confirmed below, since that tap is what
  // logs the player in.
  network.SetLoginAnswer({vendors::LocalSocialNetwork::LoginAnswerKind::LogIn});
  game.Run("until node settingsButton");
  game.Run("tap settingsButton");
  game.Run("until node facebook");
  game.Run("tap facebook");
  game.Run("until node FacebookLoginScreen/confirm");
  game.Run("tap FacebookLoginScreen/confirm");
  game.Run("wait 1");
  const auto& friends = game.Resolve<FacebookSDKManager>().UserFriends();
  ASSERT_EQ(friends.size(), 40);

  const veltrane::Event edition = Edition();
  auto& editions = game.Resolve<OrvikPlayerEventsService>();
  // GetLeaderboardFriends takes no edition, so the event must be known and started before the
  // board is read.
  editions.SetEvents({edition});
  editions.StartEvent(edition);

  std::vector<veltrane::Score> board;
  const auto read = [&] {
    // Emptied first, so that a read that brings no answer fails the size check and does not pass
    // on the rows of the one before.
    board.clear();
    Board().GetLeaderboardFriends([&](const std::vector<veltrane::Score>& scores) { board = scores; }, {});
    game.Run("wait 1");
  };
  read();
  // The stand-in network's first twenty-four friends play; the family has synced nothing yet and comes last.
  ASSERT_EQ(board.size(), 25);
  for (std::size_t index = 0; index < 24; ++index) {
    const veltrane::Score& score = board[index];
    EXPECT_TRUE(std::ranges::any_of(friends, [&](const FriendData& buddy) { return buddy.Name == score.nickname; }));
    EXPECT_NE(score.playerId, PlayerId());
    EXPECT_EQ(score.attributes.size(), 4);
    // These rows come from the running game, so their scores are foretold at the game's own time
    // and not at kNow.
    EXPECT_GT(Board().GetCalculatedScore(&score, game.clock().UtcNow()), 0);
  }
  EXPECT_EQ(board.back().playerId, PlayerId());
  EXPECT_TRUE(board.back().attributes.empty());

  // The same numbers at the next read.
  const std::vector<veltrane::Score> first = board;
  read();
  ASSERT_EQ(board.size(), first.size());
  for (std::size_t index = 0; index < board.size(); ++index) {
    EXPECT_EQ(board[index].playerId, first[index].playerId);
    const double* amount = board[index].attributes.Find("ev.7.currency_amount");
    const double* before = first[index].attributes.Find("ev.7.currency_amount");
    // The family's row has no attributes, so both pointers may be null; they must be so together
    // before the amounts are compared.
    ASSERT_EQ(amount == nullptr, before == nullptr);
    if (amount) EXPECT_EQ(*amount, *before);
  }
}

}  // namespace
}  // namespace qf::game
