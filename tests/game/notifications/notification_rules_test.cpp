#include <gmock/gmock.h>

#include "game/notifications/notification_schedulers.h"

namespace qf::game {
namespace {

using testing::ElementsAre;
using testing::Optional;

// A span fires on the stages up to its highest, and only when it lasts; without settings (-1) it never does.
TEST(NotificationRulesTest, ASpanOfEarnedCurrencyFiresUpToItsHighestStage) {
  struct Case {
    int maxStage;
    int duration;
    int stageNumber;
    bool fires;
  };
  for (const Case& c : {Case{-1, -1, 1, false}, Case{3, 600, 1, true}, Case{3, 600, 3, true}, Case{3, 600, 4, false},
                        Case{3, 0, 1, false}, Case{3, 1, 1, true}, Case{-1, 600, 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.maxStage << " " << c.duration << " " << c.stageNumber);
    EXPECT_EQ(NotificationRules::SpanFires(c.maxStage, c.duration, c.stageNumber), c.fires);
  }
}

// Settings of 12, 0 and 36 hours give two notices, numbered 1 (12 h) and 2 (36 h).
TEST(NotificationRulesTest, ProgressNoticesAreNumberedWithoutThoseOfNoHours) {
  EXPECT_THAT(NotificationRules::ProgressHours(std::vector<double>{12, 0, 36}), ElementsAre(12, 36));
  EXPECT_THAT(NotificationRules::ProgressHours(std::vector<double>{-1, 0}), testing::IsEmpty());
}

TEST(NotificationRulesTest, TimesOffersAndTrunks) {
  constexpr Millis kNow = 1'000'000'000;
  // An offer ending in 50 minutes, with the lead of an hour, gives none; one ending in 2 hours, one after an hour.
  EXPECT_EQ(NotificationRules::SpecialOfferDelay(kNow + 50 * kMinute, kNow, 60), std::nullopt);
  EXPECT_EQ(NotificationRules::SpecialOfferDelay(kNow + kHour, kNow, 60), std::nullopt);
  EXPECT_THAT(NotificationRules::SpecialOfferDelay(kNow + 2 * kHour, kNow, 60), Optional(3600));
  EXPECT_THAT(NotificationRules::SpecialOfferDelay(kNow + 2 * kHour + 1, kNow, 60), Optional(3601));
  // A trunk ready already gives nothing to wait for; one left with part of a second waits a whole one.
  EXPECT_LE(NotificationRules::TimedGachaRemaining(kNow - kSecond, kNow), 0);
  EXPECT_EQ(NotificationRules::TimedGachaRemaining(kNow, kNow), 0);
  EXPECT_EQ(NotificationRules::TimedGachaRemaining(kNow + 1, kNow), 1);
}

// On equal times the first collector is both the soonest and the latest, so there is no notice of all being ready.
TEST(NotificationRulesTest, TheSoonestAndTheLatestCollectorKeepTheirOrderOnTies) {
  using Picked = std::pair<std::size_t, std::size_t>;
  EXPECT_EQ(NotificationRules::SoonestAndLatest({}), std::nullopt);
  EXPECT_THAT(NotificationRules::SoonestAndLatest(std::vector<double>{5}), Optional(Picked{0, 0}));
  EXPECT_THAT(NotificationRules::SoonestAndLatest(std::vector<double>{5, 5}), Optional(Picked{0, 0}));
  EXPECT_THAT(NotificationRules::SoonestAndLatest(std::vector<double>{9, 3, 9, 3}), Optional(Picked{1, 0}));
}

}  // namespace
}  // namespace qf::game
