/*
 * Plays an event content through currency gains, clock moves, pauses and restarts, and checks
 * which milestones count as met in time. StartFair adds the records, starts the content and then
 * the event; the tests go on through Gain, Grow and the clock. Results are read back as the
 * progress kept by the content and the completion times, real or projected, kept by the settings.
 */
#include "cranwork/progression/content_events.h"
#include "cranwork/progression/event_content_service.h"
#include "cranwork/progression/live_event_events.h"
#include "cranwork/progression/progression_fixture.h"
#include "cranwork/runtime/exceptions.h"

namespace qf::cranwork {
namespace {

// A milestone with neither a real nor a projected completion carries this time, which is saved as
// 9223372036854775807.
constexpr Millis kNever = MilestoneCompletionInfo::kNotCompleted;

struct LiveEventTest : ProgressionFixture {
  /// Starts the event "fair", which lasts an hour. Its milestones are "m0", "m1"..., and each earns a gem.
  void StartFair(const std::vector<CurrencyAmount>& track) {
    Ids ids;
    std::vector<MilestoneRewardPair> rewards;
    for (const auto& [currencyId, target] : track) {
      // The size is read before the push, so the first id is "m0".
      ids.push_back(Add(
          A::MilestoneData().WithId(Format("m{0}", ids.size())).WithCurrencyId(currencyId).WithTargetAmount(target)));
      rewards.push_back(A::MilestoneRewardPairs().WithMilestoneId(ids.back()).WithRewardId("gem"));
    }
    // The settings must be there before the content starts: an event content without them throws
    // DataNotFoundException.
    Add(A::EventSettingsData()
            .WithEventContentId("fair")
            .WithClaimInContentId("main")
            .WithMilestoneRewards(rewards)
            .WithEventDurationInSeconds(3600));
    StartContent(
        Add(A::EventContentData().WithId("fair").WithStageIds({Add(AStage("grounds"))}).WithMilestoneIds(ids)));
    start = clock.timestamp();
    settings().StartEvent(start);
    events.Send<CranworkInitializedEvent>();
  }

  EventContent& fair() { return dynamic_cast<EventContent&>(*content); }
  EventSettings& settings() { return *service.GetEventSettings("fair"); }
  double ProgressOf(int index) { return fair().milestones()[index]->milestoneSavedData().progress(); }

  /// In seconds from the start.
  std::vector<Millis> CompletionTimes() {
    std::vector<Millis> times;
    for (const auto& [id, time] : settings().eventSettingsSavedData().milestoneCompletionInfo()) {
      // kNever is passed through, as subtracting the start would make it look like a real time.
      // Other times lose their fraction of a second.
      times.push_back(time == kNever ? kNever : (time - start) / kSecond);
    }
    return times;
  }

  EventContentService& service = context.Resolve<EventContentService>();
  Millis start = 0;
};

TEST_F(LiveEventTest, ASurplusRunsDownTheTrackWhileTheCurrencyIsTheSame) {
  StartFair({{"gold", 100}, {"gold", 50}, {"gems", 10}});
  std::vector<double> surpluses;
  lifetime +=
      events.Subscribe<MilestoneCompletedPlayerEvent>([&](const auto& e) { surpluses.push_back(e.extraProgress); });
  std::vector<float> shown;
  lifetime += events.Subscribe<MilestoneProgressEvent>(
      [&](const auto& e) { shown.push_back(e.progressionPercentage()); }, fair().milestones()[0]);
  Gain("gold", 20);
  Gain("gold", -20);
  // The loss took no progress away: 20 + 160 passes 100 by 80, and 80 passes 50 by 30. The 30 left
  // are gold, so the gems milestone gets nothing.
  Gain("gold", 160);
  EXPECT_THAT(surpluses, ElementsAre(80, 30));
  EXPECT_THAT(shown, ElementsAre(0.2f, 1));
  EXPECT_EQ(ProgressOf(2), 0);

  Gain("gems", 10);
  Gain("gems", 10);
  EXPECT_EQ(fair().activeMilestone(), nullptr);
  EXPECT_EQ(ProgressOf(2), 10);
  EXPECT_EQ(OwnFields(fair().contentSavedData()),
            R"({"_hasStarted":true,"_currentStageId":"grounds","_milestoneIndex":3})");
}

TEST_F(LiveEventTest, AMilestoneJustShortOfALargeTargetGoesOnCountingAfterARestart) {
  StartFair({{"gold", 100'000'000}});
  // As a float, 99'999'999 / 100'000'000 rounds to 1, so a milestone judged by that ratio would
  // look finished one gold early.
  Gain("gold", 99'999'999);
  BeginStage();
  EXPECT_FALSE(fair().activeMilestone()->canClaim());
  Gain("gold", 1);
  EXPECT_THAT(CompletionTimes(), ElementsAre(0));
}

TEST_F(LiveEventTest, AGainDuringACompletionDoesNotCompleteTheMilestoneAgain) {
  StartFair({{"gold", 10}, {"gems", 10}});
  // Gold arrives while "m0" is being completed. Were it still the active one, it would complete
  // twice and the index would pass 1.
  lifetime += events.Subscribe<MilestoneCompletedPlayerEvent>([&] { Gain("gold", 1); });
  Gain("gold", 10);
  EXPECT_EQ(fair().eventContentSavedData().milestoneIndex(), 1);
}

TEST_F(LiveEventTest, OpenMilestonesAreProjectedInTurnOnATimerOnPausingAndOnLeaving) {
  StartFair({{"gold", 10}, {"gold", 100}, {"gold", 200}, {"gems", 1}, {"gold", 1}});
  Grow("mine_1", 1).Automate();
  clock.IncrementTime(5 * kSecond);
  EXPECT_THAT(CompletionTimes(), ElementsAre(5, kNever, kNever, kNever, kNever));
  // At 2 gold a second the next 100 take until second 55 and the 200 after them until 155. Nothing
  // earns gems, so that milestone has no time, and the last one waits behind it.
  context.listener.SendApplicationPaused(true);
  EXPECT_THAT(CompletionTimes(), ElementsAre(5, 55, 155, kNever, kNever));

  Grow("farm_1", 1);
  Grow("mine_1", 2);
  // Two units pay 4 gold a second. The old projection stands for nine seconds and is renewed at
  // the tenth: 40 of 100 are in, and 60 more take 15 seconds from second 15, which gives 30.
  clock.IncrementTime(9 * kSecond);
  EXPECT_EQ(CompletionTimes()[1], 55);
  clock.IncrementTime(kSecond);
  EXPECT_NEAR(CompletionTimes()[1], 30, 1);

  Gain("gold", 20);
  // Leaving projects once more: 40 gold are missing, so 10 seconds from second 15. After that
  // neither a faster mine nor a pause changes the saved times.
  events.Send<PreClearContentEvent>();
  const auto last = CompletionTimes();
  EXPECT_EQ(last[1], 25);
  Grow("mine_1", 4);
  context.listener.SendApplicationPaused(true);
  EXPECT_EQ(CompletionTimes(), last);
}

TEST_F(LiveEventTest, RewardsOfTheMilestonesMetInTimeAreClaimedOnceAfterTheEndInTheClaimContent) {
  StartFair({{"gold", 10}, {"gold", 10}, {"gold", 10}});
  Gain("gold", 10);
  // A time equal to the end still counts, so "m0" and "m1" earn a gem each, while "m2" is a
  // millisecond late.
  settings().SetMilestoneCompletionTime("m1", start + kHour);
  settings().SetMilestoneCompletionTime("m2", start + kHour + 1);
  EXPECT_FALSE(settings().CanClaimRewards("main"));

  clock.IncrementTime(kDay);
  EXPECT_EQ(settings().eventSettingsSavedData().timeCompletedInMilliseconds(), start + kHour);
  Gain("gold", 10);
  EXPECT_EQ(ProgressOf(1), 0);
  EXPECT_FALSE(service.CanClaimRewards("fair"));

  events.Send<SetContentPlayerEvent>("main");
  // The settings are told which content the player is in, whereas the service takes the event's id
  // and goes by the current content.
  EXPECT_EQ(settings().ClaimRewards("fair"), Refusal::NotNow) << "only in the content named to claim in";
  EXPECT_EQ(Amount("gems"), 0);
  service.ClaimRewards("fair");
  service.ClaimRewards("fair");
  EXPECT_EQ(Amount("gems"), 2);
  EXPECT_THAT(TakeReports(), ElementsAre(HasSubstr("Could not claim 2 rewards while in Content main")));
}

TEST_F(LiveEventTest, CompletingAMilestoneAfterTheEndDoesNotForfeitTheRewardItsProjectionEarned) {
  StartFair({{"gold", 10}, {"gold", 10}});
  settings().SetMilestoneCompletionTime("m0", start + kMinute);
  clock.IncrementTime(2 * kHour);
  BeginStage();
  // The gain meets both milestones at second 7200, after the end at 3600. The earlier 60 of "m0"
  // is kept, so its reward stands, while "m1" earns none.
  Gain("gold", 20);
  EXPECT_THAT(CompletionTimes(), ElementsAre(60, 7200));
  EXPECT_THAT(settings().GetRewardIds(), ElementsAre("gem"));
}

TEST_F(LiveEventTest, SettingsResumeWithAnyContentAndResetToNotStarted) {
  StartFair({{"gold", 10}});
  // Cut off from the clock, the settings miss their own end and are still active a day later,
  // until Initialize catches up.
  clock.Unsubscribe(settings());
  clock.IncrementTime(kDay);
  context.deviceClock.SetUtcNow(clock.timestamp());
  content->contentSavedData().Save();
  ASSERT_TRUE(settings().isActive());
  content->Initialize();
  EXPECT_FALSE(settings().isActive());

  settings().eventSettingsSavedData().Reset();
  EXPECT_EQ(OwnFields(settings().eventSettingsSavedData()),
            R"({"_milestoneCompletionInfo":[{"milestoneId":"m0","completionTime":9223372036854775807}],)"
            R"("_areRewardsClaimed":false,"_timeStartedInMilliseconds":0,"_timeCompletedInMilliseconds":0})");
}

TEST_F(LiveEventTest, AnEventNeedsSettingsAndSettingsNeedAnEvent) {
  EXPECT_THROW(StartContent(Add(A::EventContentData())), DataNotFoundException);
  Add(A::EventSettingsData());
  events.Send<SetContentPlayerEvent>("main");
  ASSERT_THAT(std::exchange(log.errors, {}),
              ElementsAre(testing::HasSubstr("DataException: Missing required field eventContentId")));
}

}  // namespace
}  // namespace qf::cranwork
