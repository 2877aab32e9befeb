#include <gmock/gmock.h>

#include "base/files.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/runtime/dependency_container.h"
#include "engine/device/preferences.h"
#include "engine/inject/container.h"
#include "game/notifications/notification_schedulers.h"
#include "game/notifications/notifications_file.h"
#include "game/notifications/push_notifications_manager.h"
#include "game/services/prefs_manager.h"
#include "game/store/store_manager.h"
#include "support/analytics_sink.h"
#include "support/test_game.h"
#include "vendors/notifications.h"

namespace qf::game {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class PushNotificationsTest : public testing::Test {
 protected:
  [[nodiscard]] std::vector<PushNotification> File() const {
    return PushNotificationsSerializer::Deserialize(game.dataFolder());
  }
  [[nodiscard]] const std::vector<vendors::ScheduledNotice>& Scheduled() {
    return game.app().container().Resolve<vendors::DesktopNotifications>().Scheduled();
  }
  /// The "ui" events that the catalogue has sent, as "name source subsource".
  [[nodiscard]] std::vector<std::string> UiEvents(std::string_view prefix) {
    std::vector<std::string> events;
    for (const Json& call : CatalogueCalls(game)) {
      if (call["name"].AsString() != "ui") continue;
      std::map<std::string, std::string> parameters;
      for (const Json& parameter : call["parameters"].AsArray()) {
        const auto& pair = parameter.AsArray();
        if (pair[1].isString()) parameters[pair[0].AsString()] = pair[1].AsString();
      }
      std::string event = parameters["uiName"] + " " + parameters["uiSource"] + " " + parameters["uiSubsource"];
      if (event.starts_with(prefix)) events.push_back(std::move(event));
    }
    return events;
  }

  TestGame game;
};

// A pause records what it schedules, as the platform holds it; coming back by one notice reports it as sent and
// opened, reports the others only once they were due, and empties the file.
TEST_F(PushNotificationsTest, APauseRecordsItsNoticesAndTheReturnReportsThem) {
  game.Start();
  EXPECT_EQ(ReadFile(game.dataFolder() / "notifications.bin"), std::string(4, '\0')) << "the start empties it";
  game.Run("play 60");
  const Millis pausedAt = game.clock().UtcNow();
  game.Run("pause");

  const std::vector<PushNotification> recorded = File();
  ASSERT_EQ(recorded.size(), Scheduled().size());
  ASSERT_GE(recorded.size(), 2U);
  for (std::size_t i = 0; i < recorded.size(); ++i) {
    SCOPED_TRACE(recorded[i].Title);
    EXPECT_EQ(recorded[i].ID, Scheduled()[i].id);
    EXPECT_EQ(recorded[i].Title, Scheduled()[i].notice.title);
    EXPECT_EQ(recorded[i].Message, Scheduled()[i].notice.text);
    EXPECT_EQ(pausedAt + recorded[i].SecondsFromNow * kSecond, Scheduled()[i].notice.fireTime);
    EXPECT_EQ(recorded[i].ScheduledTime, pausedAt);
    EXPECT_EQ(Scheduled()[i].notice.channelId, "quillfens_default_channel");
  }
  EXPECT_EQ(recorded.front().IntentData, "stale_player");
  EXPECT_EQ(recorded.front().SecondsFromNow, 86400);
  EXPECT_EQ(recorded.front().Title, "The lamps are low");
  EXPECT_EQ(game.State()["notifications"].AsArray().size(), recorded.size());

  // The soonest comes due first, and is the one tapped.
  const auto soonest = std::ranges::min_element(recorded, {}, &PushNotification::SecondsFromNow);
  game.Run("open " + ToText(soonest->ID));
  std::vector<std::string> expected{"notification_sent " + soonest->IntentData + " " + soonest->Title,
                                    "notification_opened " + soonest->IntentData + " " + soonest->Title};
  EXPECT_EQ(UiEvents("notification_"), expected) << "the later ones were not due, and are forgotten";
  EXPECT_THAT(File(), IsEmpty());
  EXPECT_THAT(Scheduled(), IsEmpty());

  // Back after a day and a half: the stale-player reminder was delivered, and nobody tapped it.
  game.Run("away 130000");
  const auto reported = UiEvents("notification_sent stale_player");
  EXPECT_EQ(reported.size(), 1U);
  EXPECT_THAT(game.log.errors, IsEmpty());
}

/// The platform, failing on the stale player's reminder.
class FailingOnStalePlayers final : public vendors::ILocalNotifications {
 public:
  explicit FailingOnStalePlayers(vendors::ILocalNotifications& platform) : m_platform(platform) {}

  void RegisterChannel(const vendors::NotificationChannel& channel) override { m_platform.RegisterChannel(channel); }
  int Schedule(const vendors::LocalNotice& notice) override {
    if (notice.title == "The lamps are low") throw Error("the platform refuses");
    return m_platform.Schedule(notice);
  }
  void CancelAll() override { m_platform.CancelAll(); }
  [[nodiscard]] std::optional<int> LastOpenedId() const override { return m_platform.LastOpenedId(); }
  [[nodiscard]] vendors::NotificationAuthorization Authorization() const override { return m_platform.Authorization(); }
  void RequestAuthorization(std::function<void(bool)> onAnswer) override {
    m_platform.RequestAuthorization(std::move(onAnswer));
  }

 private:
  vendors::ILocalNotifications& m_platform;
};

// A stale-player reminder that fails leaves the schedulers their turn.
TEST_F(PushNotificationsTest, AFailingStalePlayerStepCancelsNoScheduler) {
  game.Launch();
  Container& application = game.app().container();
  application.BindFrom<vendors::ILocalNotifications>([](Container& container) {
    return std::make_shared<FailingOnStalePlayers>(container.Resolve<vendors::DesktopNotifications>());
  });
  game.Start();
  game.Run("play 60");
  game.Run("pause");
  const auto recorded = File();
  EXPECT_TRUE(std::ranges::none_of(recorded, [](const auto& each) { return each.IntentData == "stale_player"; }));
  EXPECT_FALSE(recorded.empty()) << "the collectors are still reported";
  EXPECT_THAT(game.log.errors, ElementsAre(testing::HasSubstr("the platform refuses")));
  game.Run("resume");
  game.log.errors.clear();
}

// The timed trunk's end is its saved start plus its countdown, however often the countdown is resumed.
TEST_F(PushNotificationsTest, TheTimedTrunksEndIsItsStartPlusItsCountdown) {
  game.Start();
  const auto end = [&] {
    const auto& trunk = game.Resolve<IStoreManager>().TimedReward();
    EXPECT_TRUE(trunk);
    const std::string key = game.Resolve<cranwork::Content>().contentData().id() + ".timed_gacha.end_timestamp";
    EXPECT_EQ(game.Resolve<PrefsManager>().Get(key, Millis{0}),
              trunk->timedRewardSavedData().timeStarted() + trunk->targetDuration());
    return game.Resolve<PrefsManager>().Get(key, Millis{0});
  };
  const Millis first = end();
  game.Run("away 5");
  game.Restart();
  game.Start();
  EXPECT_EQ(end(), first) << "a resumed countdown keeps its end";
}

// Each kind has its switch; one that is off schedules nothing, the others go on.
TEST_F(PushNotificationsTest, ASchedulerSwitchedOffSchedulesNothing) {
  game.Start();
  game.Run("play 60");
  auto& manager = game.Resolve<PushNotificationsManager>();
  EXPECT_THAT(manager.SchedulerIds(), ElementsAre("currency_earned", "content_event", "collector_ready",
                                                  "goal_completed", "timed_gacha", "special_offer"));
  game.app().preferences().SetInt("collector_ready_enabled", 0);
  game.Run("pause");
  const auto recorded = File();
  EXPECT_FALSE(recorded.empty());
  EXPECT_TRUE(std::ranges::none_of(recorded, [](const auto& each) { return each.Title.ends_with("is ready"); }));
  game.Run("resume");
}

// The goal scheduler names the first piece of the game that it lacks, in the order that it reads them, and schedules
// nothing.
TEST_F(PushNotificationsTest, TheGoalSchedulerNamesThePieceThatItLacks) {
  game.Start();
  auto& manager = game.Resolve<PushNotificationsManager>();
  auto& content = game.Resolve<cranwork::DependencyContainer>().Resolve<cranwork::Content>();
  Container bare(game.app(), &game.app().container());
  GoalCompletedNotification(bare, manager).ScheduleNotifications();
  bare.BindInstance(content);
  GoalCompletedNotification(bare, manager).ScheduleNotifications();
  EXPECT_THAT(game.log.errors,
              ElementsAre(HasSubstr("[GoalCompletedNotification].[ValidateContent].[m_content] was null."),
                          HasSubstr("[GoalCompletedNotification].[ValidateContent].[m_currencyService] was null.")));
  game.log.errors.clear();
  EXPECT_THAT(Scheduled(), IsEmpty());
}

// The handlers of remote messages only log what they hear.
TEST(PushNotificationsManagerTest, TheRemoteMessagesHandlersLogWhatTheyHear) {
  LogCapture log;
  PushNotificationsManager::OnTokenReceived(nullptr, {"token-1"});
  PushNotificationsManager::OnMessageReceived(nullptr, {{"sender-2"}});
  EXPECT_THAT(log.infos, ElementsAre("Received Registration Token: token-1", "Received a new message from: sender-2"));
}

}  // namespace
}  // namespace qf::game
