/*
 * Plays letters with gifts through a whole game against a test back end, and checks that the
 * player is granted what the inbox shows, and only once. A test publishes its letters before the
 * game starts, drives the screens with text commands, and compares balances read before and after
 * a collect. The harder cases disturb the collect request, kill or restart the game, and look at
 * the record under kCollectingKey, which has to outlive an unfinished collect and be gone after a
 * finished one. Expected trunk contents come from rolling the same reward with the seed 0.
 */
#include <gmock/gmock.h>

#include "base/files.h"
#include "base/format.h"
#include "base/json.h"
#include "base/text.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/reward.h"
#include "cranwork/progression/reward_manager.h"
#include "engine/application.h"
#include "engine/assets/zip_archive.h"
#include "engine/render/text.h"
#include "engine/ui/input.h"
#include "game/live_events/event_fair_fixture.h"
#include "game/services/game_settings.h"
#include "game/services/prefs_manager.h"
#include "game/store/message_gift_manager.h"
#include "game/store/message_gift_screen.h"
#include "game/ui/cards/card_view.h"
#include "server/server.h"
#include "support/live_event_entry.h"
#include "support/test_game.h"

namespace qf::game {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// The tags and the {0} are there on purpose: they would vanish or change if the inbox treated the
// words as markup or as a format string.
constexpr const char* kLetter = R"([{"Id": "letter", "Title": "For <i>you</i> {0}", "Msg": "Keep them <b>all</b> {0}",
  "AvailableDate": "2020-01-01T00:00:00Z", "Gifts": [
    {"m_type": 1, "m_giftableId": "hard_currency", "m_amount": 25},
    {"m_type": 2, "m_giftableId": "reward_trunk_silver", "m_amount": 1}]}])";

// Reads the balance from a fresh state on each call, so a test has to keep the earlier value
// itself to measure a change.
double Amount(TestGame& game, std::string_view currency) { return game.State()["currencies"][currency].AsDouble(); }
MessageGiftManager& Inbox(TestGame& game) { return game.Resolve<MessageGiftManager>(); }

// Gives the amounts that a seed of 0 leads to, for comparison with what a trunk granted. The
// reward is dereferenced unchecked, so its id must exist in the content that is running.
std::vector<cranwork::CurrencyAmount> SeedZeroRoll(TestGame& game, const char* reward) {
  return game.Resolve<cranwork::RewardManager>().GetReward(reward)->CalculateRewards(0);
}

/// Taps through whatever the gifts opened, and the inbox.
void CloseEverything(TestGame& game) {
  // Bounded so that a stuck screen fails the test instead of hanging it: 40 rounds with a wait of
  // 0.5 add up to 20.
  for (int tries = 0; tries < 40; ++tries) {
    // Read anew each round, because closing one screen can bring up another, such as a trunk after
    // the inbox.
    const Json screens = game.State()["screens"];
    if (screens.AsArray().empty()) return;
    const std::string top = screens.AsArray().back().AsString();
    if (top == "UIGachaScreen") {
      // Which of the two buttons can be tapped depends on how far the opening has come. A tap that
      // finds no button throws, and the next one is tried; if neither works, the round just waits
      // and looks again.
      for (const char* button : {"UIGachaScreen/finish", "UIGachaScreen/skip"}) {
        try {
          game.Run(Format("tap {0}", button));
          break;
        } catch (const Error&) {
        }
      }
    } else {
      game.Run("back");
    }
    game.Run("wait 0.5");
  }
  // FAIL returns from this helper alone: the test is marked as failed, but its remaining lines
  // still run.
  FAIL() << "the screens stay";
}

/// Opens the inbox from the HUD, on its letter.
void Open(TestGame& game) {
  // The button is not there from the first frame, and tapping a missing node throws, hence the
  // wait before the tap.
  game.Run("until node inboxButton");
  game.Run("tap inboxButton");
  game.Run("until node MessageGiftScreen/collect");
}

void Collect(TestGame& game) {
  Open(game);
  game.Run("tap MessageGiftScreen/collect");
}

/// The inbox as the player reads it: the letter's words, then each gift's amount and name.
std::vector<std::string> Seen(TestGame& game) {
  std::vector<std::string> seen;
  const Json nodes = game.Run("nodes");
  for (const Json& node : nodes["nodes"].AsArray()) {
    // Nodes that carry no text are passed over, so the result holds words only, in the order of
    // the node list, such as "Two", "x7", "Pearls".
    if (!node["text"].isString()) continue;
    const std::string& path = node["path"].AsString();
    // Amounts and names count only below a gifts node, and the check on the screen's name further
    // down keeps out cards that other screens show. The helper is written qf::Contains because the
    // plain name means the gmock matcher here.
    const bool read = path.ends_with("/textMessage/message") ||
                      (qf::Contains(path, "/gifts/") && (path.ends_with("/amountWon") || path.ends_with("/cardName")));
    if (read && qf::Contains(path, "MessageGiftScreen/")) seen.push_back(node["text"].AsString());
  }
  return seen;
}

TEST(MessageGiftTest, ALetterShowsAsWrittenAndItsGiftsAreGrantedOnceAsShown) {
  TestGame game;
  game.server().Publish("backend/messages.json", kLetter);
  game.Start();
  // Balances are compared as differences, so the test does not depend on what a new player starts
  // with.
  const double pearls = Amount(game, "hard_currency");
  const double acorns = Amount(game, "soft_currency");
  Open(game);
  // Neither markup nor a format: the back end's words as they are.
  auto* screen = game.Find<MessageGiftScreen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->node().Find("message")->Get<Text>()->PlainText(), "Keep them <b>all</b> {0}");
  EXPECT_EQ(screen->node().Find("ribbon/title")->Get<Text>()->PlainText(), "For <i>you</i> {0}");

  game.Run("tap MessageGiftScreen/collect");
  game.Run("until screen UIGachaScreen");
  // Checked while the trunk is still on screen: the player has to be able to tap it away.
  EXPECT_TRUE(game.app().input().enabled());
  CloseEverything(game);
  // The trunk that was shown is the roll that was granted.
  double rolledAcorns = 0;
  // Summed rather than looked up, since one roll may list the same currency in several entries.
  for (const auto& [id, amount] : SeedZeroRoll(game, "reward_trunk_silver"))
    if (id == "soft_currency") rolledAcorns += amount;
  // Exactly 25 more: a gift granted twice would show as 50.
  EXPECT_EQ(Amount(game, "hard_currency"), pearls + 25);
  EXPECT_EQ(Amount(game, "soft_currency"), acorns + rolledAcorns);
  EXPECT_FALSE(Inbox(game).HasMessageToCollect());
  // Nothing left: the HUD's icon has gone.
  game.Run("wait 1");
  // A tap on a node that is not there throws, which is how the missing icon is noticed.
  EXPECT_THROW(game.Run("tap inboxButton"), Error);

  // Collected once per player: the next start has nothing for it.
  game.Quit();
  // The same server still publishes the letter, so an empty inbox here can only come from what was
  // remembered about the first collect.
  game.Start();
  game.Run("wait 1");
  EXPECT_THAT(Inbox(game).AllMessagesFormatted(), IsEmpty());
  EXPECT_EQ(Amount(game, "hard_currency"), pearls + 25);
}

// The amounts -10 and 0 stand before a real trunk, so reaching the trunk's screen shows that they
// did not stop the collect. Only pearls are compared at the end, because the bronze trunk pays
// acorns of its own. A negative gift taken at its word would leave 10 pearls fewer.
TEST(MessageGiftTest, GiftsOfNothingGrantNothingAndInputComesBack) {
  TestGame game;
  game.server().Publish("backend/messages.json", R"([{"Id": "odd", "Msg": "Hm", "Gifts": [
    {"m_type": 1, "m_giftableId": "hard_currency", "m_amount": -10},
    {"m_type": 1, "m_giftableId": "soft_currency", "m_amount": 0},
    {"m_type": 2, "m_giftableId": "reward_trunk_bronze", "m_amount": 1}]}])");
  game.Start();
  const double pearls = Amount(game, "hard_currency");
  Collect(game);
  game.Run("until screen UIGachaScreen");
  CloseEverything(game);
  // Past the town's celebration of any new card.
  game.Run("wait 10");
  CloseEverything(game);
  EXPECT_TRUE(game.app().input().enabled());
  EXPECT_EQ(Amount(game, "hard_currency"), pearls);
}

TEST(MessageGiftTest, ATrunkGiftOfSeveralOpensOneTrunkAndShowsTheOneItGrants) {
  TestGame game;
  game.server().Publish("backend/messages.json", R"([{"Id": "three", "Msg": "Three", "Gifts": [
    {"m_type": 2, "m_giftableId": "reward_trunk_bronze", "m_amount": 3},
    {"m_type": 2, "m_giftableId": "reward_pearls_some", "m_amount": 40}]}])");
  game.Start();
  const double pearls = Amount(game, "hard_currency");
  const double acorns = Amount(game, "soft_currency");
  Open(game);
  auto* screen = game.Find<MessageGiftScreen>();
  ASSERT_NE(screen, nullptr);
  std::vector<std::string> labels;
  // Gathers the amount labels of both gifts without telling them apart; the two checks that follow
  // need only know that some label says x1 and none says x3.
  for (const Text* text : screen->node().FindAllInChildren<Text>())
    if (text->PlainText().starts_with("x")) labels.push_back(text->PlainText());
  EXPECT_THAT(labels, Contains("x1"));
  EXPECT_THAT(labels, Not(Contains("x3")));
  game.Run("tap MessageGiftScreen/collect");
  int shown = 0;
  // Looks again for at most 60 rounds and stops once no screen is left. A screen of another kind
  // on top, such as the inbox on its way out, is given time and not counted.
  for (int tries = 0; tries < 60 && !game.State()["screens"].AsArray().empty(); ++tries) {
    if (game.State()["screens"].AsArray().back().AsString() == "UIGachaScreen") {
      ++shown;
      CloseEverything(game);
    } else {
      game.Run("wait 0.5");
    }
  }
  double rolledAcorns = 0;
  for (const auto& [id, amount] : SeedZeroRoll(game, "reward_trunk_bronze"))
    if (id == "soft_currency") rolledAcorns += amount;
  // The roll is the divisor below, so a roll without acorns has to end the test here.
  ASSERT_GT(rolledAcorns, 0);
  // As many trunks opened on screen as were granted: one.
  const double granted = (Amount(game, "soft_currency") - acorns) / rolledAcorns;
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(granted, shown);
  // A reward gift pays the first amount of its roll with the seed 0, whatever its amount.
  EXPECT_EQ(Amount(game, "hard_currency"), pearls + SeedZeroRoll(game, "reward_pearls_some").front().currencyAmount);
}

// A reward drawn from the player's cards takes no seed: the card that the letter shows is the one it grants.
TEST(MessageGiftTest, ARewardGiftGrantsTheRollThatItShows) {
  TestGame game;
  std::string letters = "[";
  // Builds the ids cards0, cards1 and cards2. The comma goes before each letter but the first,
  // which leaves a valid array once the closing bracket is added.
  for (int letter = 0; letter < 3; ++letter) {
    letters += Format(R"({0}{"Id": "cards{1}", "Msg": "Cards", "Gifts": [
      {"m_type": 2, "m_giftableId": "reward_cards_needed", "m_amount": 1}]})",
                      letter == 0 ? "" : ",", letter);
  }
  game.server().Publish("backend/messages.json", letters + "]");
  game.Start();
  Open(game);
  auto& currencies = game.Resolve<cranwork::CurrencyManager>();
  for (int letter = 0; letter < 3; ++letter) {
    SCOPED_TRACE(letter);
    // Gives the inbox time to move on to the next letter; the screen and its card are then looked
    // up again instead of being kept from the last round.
    game.Run("wait 0.5");
    auto* screen = game.Find<MessageGiftScreen>();
    ASSERT_NE(screen, nullptr);
    const auto cards = screen->node().FindAllInChildren<CardView>();
    ASSERT_EQ(cards.size(), 1U);
    // The id and the label are copied out before the tap, as the card belongs to a screen that
    // changes with the collect.
    const std::string shown = cards.front()->currency()->currencyData().id();
    const std::string amount = cards.front()->data().amountWon;
    // Read in each round, since an earlier letter may have granted the same card.
    const double before = currencies.GetCurrencyAmount(shown);
    game.Run("tap MessageGiftScreen/collect");
    game.Run("wait 1");
    // The gain is written the way the label is: a balance that goes from 4 to 7 must match "x3".
    EXPECT_EQ(Format("x{0}", currencies.GetCurrencyAmount(shown) - before), amount) << shown;
  }
}

// Two letters are dropped, one for a currency and one for a reward that the main game lacks. A
// letter with no gifts at all has nothing to miss and is kept.
TEST(MessageGiftTest, OnlyLettersOfThisContentAreKept) {
  TestGame game;
  game.server().Publish("backend/messages.json", R"([
    {"Id": "event", "Msg": "Elsewhere", "Gifts": [{"m_type": 1, "m_giftableId": "event_points", "m_amount": 5}]},
    {"Id": "unknown", "Msg": "Nothing", "Gifts": [{"m_type": 2, "m_giftableId": "no_such_reward", "m_amount": 1}]},
    {"Id": "plain", "Msg": "Hello", "AutomaticDisplay": true},
    {"Id": "pearls", "Msg": "Here", "AutomaticDisplay": true,
     "Gifts": [{"m_type": 1, "m_giftableId": "hard_currency", "m_amount": 5}]}])");
  game.Start();
  game.Run("wait 1");
  std::vector<std::string> ids;
  for (const auto& frame : Inbox(game).AllMessagesFormatted()) ids.push_back(frame.CurrentMessage.id);
  // ElementsAre also fixes the order, so the letters that are kept stay in the order in which they
  // were published.
  EXPECT_THAT(ids, ElementsAre("plain", "pearls"));
  EXPECT_TRUE(Inbox(game).HasMessageWithGift());
}

// The main game's trunk draws the main game's cards, of which an event has none: its letter waits for the main game.
TEST(MessageGiftTest, ALetterWhoseTrunkDrawsNothingInAnEventWaitsForTheMainGame) {
  TestGame game;
  game.server().Publish("backend/messages.json", kLetter);
  // Published before the event is entered, because the event's content has to come from the back
  // end.
  game.server().Publish("dev/1.0/game_data/event_fair.zip", WriteZip({{"event_fair.json", fixture::kFairContent},
                                                                      {"event_fair_stage.json", fixture::kFairStage}}));
  EnterEvent(game, "event_fair");
  ASSERT_EQ(game.State()["content"].AsString(), "event_fair");
  // The letter is held back whole, its 25 pearls included, and not granted in part.
  EXPECT_FALSE(Inbox(game).HasMessageToCollect());
  // The fixture brings no texts of its own, so missing-text errors that name the event are
  // expected. Both conditions must hold for an error to be dropped; anything else still fails the
  // check below.
  std::erase_if(game.log.errors, [](const std::string& error) {
    return error.starts_with("[I18N.Get]: No text for the key") && error.find("event_fair") != std::string::npos;
  });
  EXPECT_THAT(game.log.errors, IsEmpty());
}

// Adds up the balances whose id contains "_card". The tests cannot know beforehand which card a
// roll picks, but a grant of any of them raises the sum.
double Cards(TestGame& game) {
  double cards = 0;
  // Held in a local so that the object being walked lives as long as the loop.
  const Json state = game.State();
  for (const auto& [id, amount] : state["currencies"].AsObject())
    if (id.find("_card") != std::string::npos) cards += amount.AsDouble();
  return cards;
}

// A collect cut short by a kill and resumed inside an event, where the main game's rewards find nothing to give, stays
// written down and is granted once back in the main game.
TEST(MessageGiftTest, ACollectResumedInAnEventWaitsForTheMainGame) {
  // One round with a trunk and one with a plain card reward, each in a game of its own, so that
  // neither finds cards or records left by the other.
  for (const char* reward : {"reward_trunk_silver", "reward_rare_cards"}) {
    SCOPED_TRACE(reward);
    TestGame game;
    game.server().Publish("backend/messages.json", Format(R"([{{"Id": "letter", "Msg": "For you", "Gifts": [
      {{"m_type": 1, "m_giftableId": "hard_currency", "m_amount": 25}},
      {{"m_type": 2, "m_giftableId": "{0}", "m_amount": 1}}]}}])",
                                                          reward));
    game.server().Publish(
        "dev/1.0/game_data/event_fair.zip",
        WriteZip({{"event_fair.json", fixture::kFairContent}, {"event_fair_stage.json", fixture::kFairStage}}));
    game.Start();
    const double pearls = Amount(game, "hard_currency");
    const double cards = Cards(game);
    Open(game);
    // The request is left hanging, so at the kill the collect is written down but not granted.
    game.server().Inject({.route = "POST /api/messages/collect", .kind = server::Fault::Kind::Stall});
    game.Run("tap MessageGiftScreen/collect");
    game.Run("wait 1");
    game.Kill();
    game.server().ClearFaults();

    // The main game cannot reach the back end before the player goes into the event.
    game.server().Inject({.route = "POST /api/messages/collect", .kind = server::Fault::Kind::Drop});
    // The faults are lifted on the way into the event. From then on the back end can be reached,
    // so a record that is still there afterwards was kept by choice and not for want of an answer.
    EnterEvent(game, "event_fair", [&] {
      game.Run("wait 1");
      game.server().ClearFaults();
    });
    ASSERT_EQ(game.State()["content"].AsString(), "event_fair");
    game.Run("wait 2");
    EXPECT_TRUE(game.Resolve<PrefsManager>().Has(MessageGiftManager::kCollectingKey));

    // The content is chosen before the scene is loaded, so that the load brings up the main game;
    // the assertion on the content below confirms it.
    game.Resolve<ActiveContent>().contentToLoad = std::string(MAIN_GAME_CONTENT_ID);
    game.app().scenes().Load(kInitScene);
    game.Start();
    game.Run("wait 2");
    CloseEverything(game);
    ASSERT_EQ(game.State()["content"].AsString(), std::string(MAIN_GAME_CONTENT_ID));
    EXPECT_EQ(Amount(game, "hard_currency"), pearls + 25);
    // Only a rise is asked for, as the number of cards depends on the roll.
    EXPECT_GT(Cards(game), cards);
    EXPECT_FALSE(game.Resolve<PrefsManager>().Has(MessageGiftManager::kCollectingKey));
    EXPECT_THAT(Inbox(game).AllMessagesFormatted(), IsEmpty());
  }
}

// Reads the packed file directly, without a running game.
TEST(MessageGiftTest, TheShippedLettersAreWrittenWithoutMarkup) {
  const auto shipped = ReadFile(GameSettings{}.packedFolder / "cdn/backend/messages.json");
  ASSERT_TRUE(shipped);
  const Json letters = Json::Parse(*shipped);
  // An empty list would pass the loop below without checking a thing.
  ASSERT_FALSE(letters.AsArray().empty());
  // Texts are shown as they stand, so a tag would show as itself.
  for (const Json& letter : letters.AsArray()) {
    SCOPED_TRACE(letter["Id"].AsString());
    // Either text may be missing from a letter. One that is present must not hold a single '<',
    // whether or not it belongs to a tag.
    for (const char* text : {"Msg", "Title"})
      if (letter[text].isString()) EXPECT_EQ(letter[text].AsString().find('<'), std::string::npos) << text;
  }
}

// A collect whose answer was lost stays written down while another letter is collected: the back end kept both, and
// the next start grants both.
TEST(MessageGiftTest, ALostAnswerIsNotForgottenWhenAnotherLetterIsCollected) {
  TestGame game;
  game.server().Publish("backend/messages.json", R"([
    {"Id": "first", "Msg": "One", "Gifts": [{"m_type": 1, "m_giftableId": "hard_currency", "m_amount": 5}]},
    {"Id": "shown", "Msg": "Two", "AutomaticDisplay": true,
     "Gifts": [{"m_type": 1, "m_giftableId": "hard_currency", "m_amount": 7}]}])");
  game.Start();
  const double pearls = Amount(game, "hard_currency");
  // The letter that opens by itself is collected, and its answer lost.
  game.Run("until node MessageGiftScreen/collect");
  EXPECT_THAT(Seen(game), ElementsAre("Two", "x7", "Pearls"));
  // Here the request does get through and only the reply is lost, so the game has to take the
  // collect as unfinished although the back end has recorded it.
  game.server().Inject({.route = "POST /api/messages/collect", .kind = server::Fault::Kind::LoseAnswer});
  game.Run("tap MessageGiftScreen/collect");
  game.Run("until screen GenericScreen");
  // Cleared before the second letter is collected, whose answer has to arrive.
  game.server().ClearFaults();
  game.Run("tap GenericScreen/confirm");
  game.Run("wait 0.5");
  game.Run("back");
  game.Run("wait 0.5");
  // The inbox opens at the first letter, which is collected as usual.
  Open(game);
  EXPECT_THAT(Seen(game), ElementsAre("One", "x5", "Pearls"));
  game.Run("tap MessageGiftScreen/collect");
  // Waits for exactly 5 more. If the lost 7 came along now, the balance would go to 12 more and
  // miss this value.
  game.driver().WaitUntil("granted", [&] { return Amount(game, "hard_currency") == pearls + 5; });
  game.Quit();

  game.Start();
  game.Run("wait 2");
  // The 5 from before plus the 7 whose answer was lost: 12, each paid once.
  EXPECT_EQ(Amount(game, "hard_currency"), pearls + 12);
  EXPECT_FALSE(game.Resolve<PrefsManager>().Has(MessageGiftManager::kCollectingKey));
}

// The inbox that opens by itself at a later letter shows that letter, and what is tapped there collects what is shown:
// a letter without gifts closes, and one with gifts grants them. Opened from the HUD, it shows the first letter.
TEST(MessageGiftTest, TheLetterShownIsTheLetterCollected) {
  // In the first case the inbox opens at b, which has no gifts; tapping "next" must not pay the 5
  // pearls of a, so both gains are 0. In the second it opens at b with 7 acorns; collecting pays
  // those 7 and neither opens a nor pays the 3 pearls of c.
  const struct {
    const char* letters;
    // What Seen reads when the inbox has opened by itself.
    std::vector<std::string> opensOn;
    // The name of the button to tap, placed below MessageGiftScreen/ in the command.
    const char* tap;
    // The gains expected from that one tap, not balances.
    double pearls;
    double acorns;
    // What Seen reads when the inbox is opened again by hand, which shows the letter that is now
    // first.
    std::vector<std::string> fromTheHud;
  } cases[] = {
      {R"([{"Id": "a", "Msg": "One", "Gifts": [{"m_type": 1, "m_giftableId": "hard_currency", "m_amount": 5}]},
           {"Id": "b", "Msg": "Two", "AutomaticDisplay": true}])",
       {"Two"},
       "next",
       0,
       0,
       {"One", "x5", "Pearls"}},
      {R"([{"Id": "a", "Msg": "One"},
           {"Id": "b", "Msg": "Two", "AutomaticDisplay": true,
            "Gifts": [{"m_type": 1, "m_giftableId": "soft_currency", "m_amount": 7}]},
           {"Id": "c", "Msg": "Three", "Gifts": [{"m_type": 1, "m_giftableId": "hard_currency", "m_amount": 3}]}])",
       {"Two", "x7", "Acorns"},
       "collect",
       0,
       7,
       {"One"}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.letters);
    TestGame game;
    game.server().Publish("backend/messages.json", each.letters);
    game.Start();
    game.Run("until screen MessageGiftScreen");
    game.Run("wait 0.5");
    const double pearls = Amount(game, "hard_currency");
    const double acorns = Amount(game, "soft_currency");
    EXPECT_EQ(Seen(game), each.opensOn);
    game.Run(Format("tap MessageGiftScreen/{0}", each.tap));
    game.Run("wait 3");
    // Other letters may keep the inbox open, so it is closed before the HUD's button is tapped.
    CloseEverything(game);
    EXPECT_EQ(Amount(game, "hard_currency"), pearls + each.pearls);
    EXPECT_EQ(Amount(game, "soft_currency"), acorns + each.acorns);
    game.Run("tap inboxButton");
    game.Run("until screen MessageGiftScreen");
    game.Run("wait 0.5");
    EXPECT_EQ(Seen(game), each.fromTheHud);
  }
}

// Older saves wrote down the one collect under way as a message of its own, not as a list.
TEST(MessageGiftTest, ACollectWrittenDownByAnOlderSaveIsSentAgainAndGranted) {
  TestGame game;
  game.server().Publish("backend/messages.json", kLetter);
  game.Start();
  game.Run("wait 1");
  const double pearls = Amount(game, "hard_currency");
  // The line below takes the front message, so the list must not be empty.
  ASSERT_EQ(Inbox(game).AllMessagesFormatted().size(), 1U);
  // Writes a single message object where a list is written today. It is forced out at once,
  // because the kill that follows leaves no time for a later save.
  game.Resolve<PrefsManager>().Set(MessageGiftManager::kCollectingKey,
                                   ToJson(Inbox(game).AllMessagesFormatted().front().CurrentMessage).Dump(),
                                   /*forceSerialize=*/true);
  game.Kill();
  game.Start();
  game.Run("wait 2");
  // Collect was not tapped in either run, so the pearls can only come from the record.
  EXPECT_EQ(Amount(game, "hard_currency"), pearls + 25);
  EXPECT_FALSE(game.Resolve<PrefsManager>().Has(MessageGiftManager::kCollectingKey));
  EXPECT_THAT(Inbox(game).AllMessagesFormatted(), IsEmpty());
}

/// Where a collect is when the game is killed.
enum class Step { Shown, Unanswered, AnswerLost, Granted, Settled };

TEST(MessageGiftTest, KilledAtEachStepOfACollectTheGiftsAreGrantedOnce) {
  for (const Step step : {Step::Shown, Step::Unanswered, Step::AnswerLost, Step::Granted, Step::Settled}) {
    SCOPED_TRACE(static_cast<int>(step));
    TestGame game;
    game.server().Publish("backend/messages.json", kLetter);
    game.Start();
    const double pearls = Amount(game, "hard_currency");
    const double acorns = Amount(game, "soft_currency");
    game.Run("until node inboxButton");
    game.Run("tap inboxButton");
    game.Run("until node MessageGiftScreen/collect");
    // Faults are set before the tap, or the request could be answered first.
    if (step == Step::Unanswered)
      game.server().Inject({.route = "POST /api/messages/collect", .kind = server::Fault::Kind::Stall});
    if (step == Step::AnswerLost)
      game.server().Inject({.route = "POST /api/messages/collect", .kind = server::Fault::Kind::LoseAnswer});
    if (step != Step::Shown) game.Run("tap MessageGiftScreen/collect");
    if (step == Step::Unanswered || step == Step::AnswerLost) game.Run("wait 1");
    // Killed as soon as the letter counts as collected, without closing the trunk it opened.
    if (step == Step::Granted) game.driver().WaitUntil("granted", [&] { return !Inbox(game).HasMessageToCollect(); });
    if (step == Step::Settled) {
      game.Run("until screen UIGachaScreen");
      CloseEverything(game);
    }
    game.Kill();
    // Cleared between the kill and the start: the old run can no longer receive an answer, and the
    // new one can.
    game.server().ClearFaults();

    game.Start();
    game.Run("wait 2");
    CloseEverything(game);
    double rolledAcorns = 0;
    for (const auto& [id, amount] : SeedZeroRoll(game, "reward_trunk_silver"))
      if (id == "soft_currency") rolledAcorns += amount;
    // Turns the step into a factor: for Shown the balances must not move, for the other four they
    // rise by 25 pearls and one roll of the trunk.
    const double granted = step == Step::Shown ? 0 : 1;
    EXPECT_EQ(Amount(game, "hard_currency"), pearls + 25 * granted);
    EXPECT_EQ(Amount(game, "soft_currency"), acorns + rolledAcorns * granted);
    // Holds for Shown as well, where nothing was tapped and so nothing written down.
    EXPECT_FALSE(game.Resolve<PrefsManager>().Has(MessageGiftManager::kCollectingKey));
    // Whatever was granted is not offered again.
    EXPECT_EQ(Inbox(game).AllMessagesFormatted().size(), step == Step::Shown ? 1U : 0U);
  }
}

}  // namespace
}  // namespace qf::game
