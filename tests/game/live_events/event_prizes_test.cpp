#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <string>

#include "base/format.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/event_content_service.h"
#include "cranwork/progression/event_settings.h"
#include "cranwork/runtime/dependency_container.h"
#include "engine/render/screen_space.h"
#include "engine/ui/scroll_view.h"
#include "game/live_events/event_reward_screen.h"
#include "game/live_events/event_screens.h"
#include "game/services/live_events_service.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/widgets/scrolling.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

/// What a strip of cards shows: each card's currency and amount, in its order.
using Prizes = std::vector<std::pair<std::string, double>>;

/// The starter event of the fifth stage, whose five milestones end in a character's cards and, last, a costume.
class EventPrizes : public TestTown {
 protected:
  void SetUp() override {
    game.Start();
    game.Run("play stage 5");
  }

  [[nodiscard]] veltrane::Event Starter() {
    const auto& editions = game.Resolve<OrvikPlayerEventsService>().PlayableEvents();
    const auto found = std::ranges::find(editions, std::string("event_local"), &veltrane::Event::content);
    if (found == editions.end()) throw std::runtime_error("the starter event is not offered");
    return *found;
  }

  [[nodiscard]] cranwork::EventSettings& Settings() {
    return *game.Resolve<cranwork::DependencyContainer>().Resolve<cranwork::EventContentService>().GetEventSettings(
        "event_local");
  }

  void Open() {
    game.Resolve<EventScreens>().ShowEvent(Starter());
    Wait(2);
  }

  /// The cards of a strip, as their texts say.
  [[nodiscard]] Prizes CardsOf(std::string_view strip) {
    Prizes prizes;
    for (const Node* child : At(strip).children()) {
      const auto* card = child->activeSelf() ? child->Get<CardView>() : nullptr;
      if (!card || !card->data().currency) continue;
      prizes.emplace_back(card->data().currency->staticDataId(), std::stod(card->data().amountWon.substr(1)));
    }
    return prizes;
  }

  /// Each milestone's card stands in the strip's view, or the cue on its side shows; the cue after the view then
  /// brings each card into it in turn, and the one before leads back to the first.
  void ExpectEachPrizeInViewOrCued() {
    const auto& list = *At("milestoneList").Get<ScrollView>();
    const auto& cue = *At("milestoneStrip").Get<ScrollCues>();
    const auto cards = At("milestoneCards").children();
    std::vector<bool> seen(cards.size());
    const auto look = [&] {
      const Rect view = ScreenRect(list.viewport());
      for (std::size_t i = 0; i < cards.size(); ++i) {
        const Rect card = ScreenRect(*cards[i]);
        const bool inView = card.min.x >= view.min.x - 1 && card.max.x <= view.max.x + 1;
        seen[i] = seen[i] || inView;
        if (!inView) {
          EXPECT_TRUE(card.center().x < view.center().x ? cue.MoreBefore() : cue.MoreAfter())
              << "prize " << i << " is out of sight without a cue";
        }
      }
    };
    look();
    for (int page = 0; page < 10 && cue.MoreAfter(); ++page) {
      Tap("milestonesAfter");
      look();
    }
    EXPECT_FALSE(cue.MoreAfter());
    EXPECT_THAT(seen, testing::Each(true));
    for (int page = 0; page < 10 && cue.MoreBefore(); ++page) {
      Tap("milestonesBefore");
      look();
    }
    EXPECT_FALSE(cue.MoreBefore());
    EXPECT_NEAR(list.horizontalNormalizedPosition(), 0, 0.01);
  }

  /// Every amount held but the glow, which the town makes meanwhile.
  [[nodiscard]] std::map<std::string, double> Held() {
    std::map<std::string, double> held;
    for (const auto& currency : currencies().GetAllCurrencies<cranwork::Currency>()) {
      if (const std::string& id = currency->staticDataId(); id != "idle_currency")
        held[id] = currencies().GetCurrencyAmount(id);
    }
    return held;
  }
};

// The screen that offers the event holds each of its milestones' prizes, the grand prize's costume too, and says where
// those beyond its view lie.
TEST_F(EventPrizes, TheEventsScreenShowsEachPrizeOrACueTowardsIt) {
  Open();
  ASSERT_TRUE(screens().IsShown<EventRewardScreen>());
  const auto& milestones = Settings().eventSettingsData()._milestoneRewards;
  const Prizes shown = CardsOf("milestoneCards");
  ASSERT_EQ(shown.size(), milestones.size());
  EXPECT_TRUE(std::ranges::any_of(At("milestoneCards").children(), [](const Node* card) {
    return card->Get<CardView>() && card->Get<CardView>()->data().isToShowCostumeIcon;
  })) << "the grand prize's costume";
  ExpectEachPrizeInViewOrCued();
}

// With every milestone reached, the collect screen shows each prize that its collect grants, the costume among them,
// as many as it grants; those beyond its view have a cue.
TEST_F(EventPrizes, TheCollectShowsEachPrizeThatItGrants) {
  game.Resolve<OrvikPlayerEventsService>().StartEvent(Starter());
  game.Run("away 28800");
  auto& settings = Settings();
  const Millis end = Starter().EndDate().millis();
  settings.StartEvent(end - 8 * kHour);
  for (const auto& milestone : settings.eventSettingsData()._milestoneRewards)
    settings.SetMilestoneCompletionTime(milestone._milestoneId, end - kHour);
  settings.EndEvent(end);
  Open();
  ASSERT_TRUE(screens().IsShown<EventRewardScreen>());

  Prizes shown = CardsOf("milestoneCards");
  EXPECT_EQ(shown.size(), settings.eventSettingsData()._milestoneRewards.size());
  for (const char* other : {"boardCards", "bonusCard"}) {
    if (!At(other).isActive()) continue;
    const Prizes more = other == std::string_view("bonusCard")
                            ? Prizes{{At(other).Get<CardView>()->data().currency->staticDataId(),
                                      std::stod(At(other).Get<CardView>()->data().amountWon.substr(1))}}
                            : CardsOf(other);
    shown.insert(shown.end(), more.begin(), more.end());
  }
  ExpectEachPrizeInViewOrCued();
  std::map<std::string, double> expected;
  for (const auto& [currency, amount] : shown) expected[currency] += amount;
  std::erase_if(expected, [](const auto& each) { return each.second == 0; });

  const std::map<std::string, double> before = Held();
  Tap("EventRewardScreen/gotIt");
  Wait(2);
  std::map<std::string, double> granted;
  for (const auto& [currency, amount] : Held()) {
    const auto was = before.find(currency);
    if (const double more = amount - (was == before.end() ? 0 : was->second); more != 0) granted[currency] = more;
  }
  EXPECT_EQ(granted, expected);
}

}  // namespace
}  // namespace qf::game
