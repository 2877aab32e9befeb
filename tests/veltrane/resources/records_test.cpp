/*
 * Reads records from wire text or builds them in place, then compares what their methods and their
 * ToJson form give. No client or server takes part, and no test depends on another. At puts its
 * times on one day, so the expected values are plain differences between clock times. Where a
 * record draws a random id, the test seeds Random itself and never expects a particular id, only
 * how it relates to the record's other fields.
 */
#include <gmock/gmock.h>

#include "veltrane/resources/back_office_records.h"
#include "veltrane/resources/regatta_records.h"
#include "veltrane/resources/roles.h"
#include "veltrane/resources/sync.h"

namespace qf::veltrane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;

template <class T>
T Read(std::string_view text) {
  return FromJson<T>(Json::Parse(text), kWireOptions);
}

DateTime At(const std::string& time) { return DateTime::Parse("2025-03-05T" + time + "Z").value(); }

TEST(Records, AnEditionAndItsSchedule) {
  const Event event = Read<api::GetStaticRange::Response>(R"({"events":[{"Id":7,"StartDate":"2025-03-05T10:00:00Z",
      "Duration":1.5,"LeaderboardDefinitionsArray":[{"AttributeNames":["a","b;c"]}]}]})")
                          .events.at(0);
  // Duration counts hours: 10:00 plus 1.5 is 11:30.
  EXPECT_EQ(event.EndDate(), At("11:30"));
  // The start instant itself doesn't count as started; one millisecond later does.
  EXPECT_FALSE(event.Started(At("10:00").millis()));
  EXPECT_TRUE(event.Started(At("10:00").millis() + 1));
  EXPECT_EQ(event.TimeToStart(At("10:30").millis()), -30 * kMinute);
  EXPECT_EQ(event.TimeToEnd(At("10:30").millis()), kHour);
  // Names are also split at semicolons, so the two array entries "a" and "b;c" give three names.
  EXPECT_THAT(event.leaderboardDefinitions.at(0).attributeNames(), ElementsAre("a", "b", "c"));

  const EventProfile profile{.offset = 30};
  // The offset moves the edition 30 minutes earlier, to 09:30. At 09:45 that moment has passed, so
  // the start becomes one minute from now, 09:46. The end moves just the same, from 11:30 to
  // 11:00.
  EXPECT_EQ(profile.GetStartDate(event, At("09:00").millis()), At("09:30"));
  EXPECT_EQ(profile.GetStartDate(event, At("09:45").millis()), At("09:46"));
  EXPECT_EQ(profile.GetEndDate(event), At("11:00"));

  Random random(1);
  const ScalingRule rule = ScalingRule::Make(random, At("14:07"), 2, 7, event.EndDate());
  EXPECT_EQ(rule.name, "SC-7-" + rule.id);
  EXPECT_EQ(rule.CronExp(), "cron(7 14 5 3 ? 2025)");
  EXPECT_EQ(Snapshot::Make(At("14:07").millis()).description, "Created snapshot at 05/03/2025");
}

TEST(Records, AMessageAndItsTransferForm) {
  Message message = Read<api::GetActivePlayerMessages::Response>(R"({"m_messages":[{"Expiration":"2.00:00:00",
      "CreationDate":"2025-03-05T10:00:00Z","Gifts":[{"m_type":1,"m_giftableId":"gems","Amount":50}]}]})")
                        .messages.at(0);
  // A gift reads m_amount, not Amount, so the 50 in the text is not taken up and the amount stays
  // 0.
  EXPECT_EQ(ToJson(message.gifts).Dump(), R"([{"m_type":1,"m_giftableId":"gems","m_amount":0}])");
  EXPECT_TRUE(message.IsAvailable(At("10:00").millis()));
  EXPECT_EQ(message.RealExpiration().millis(), 2 * kDay);
  EXPECT_EQ(ToJson(message)["AvailableDate"].AsString(), message.creationDate.ToText());
  message.availableFrom = At("10:00") + TimeSpan::FromHours(24);
  EXPECT_FALSE(message.IsAvailable(At("10:00").millis()));

  const MessageDTO dto = MessageDTO::From(message);
  EXPECT_TRUE(dto.IsGlobalMessage());
  // The lifetime counts from the creation date: two days of expiration plus the 24 hours until the
  // message is available. ToMessage gives back the two days alone.
  EXPECT_EQ(dto.RealExpiration()->millis(), 3 * kDay);
  EXPECT_EQ(dto.ToMessage("m", 0).expiration, message.expiration);

  const MessageDTO fresh = MessageDTO::From(api::CreatePlayerMessage{.playerId = "p", .gifts = {{1, "gems", 50}}});
  EXPECT_TRUE(fresh.IsPlayerMessage());
  EXPECT_FALSE(fresh.RealExpiration());
  EXPECT_EQ(fresh.gifts.at(0).amount, 50);
}

TEST(Records, ARefusalWithoutACodeIsADuplicatedId) {
  EXPECT_EQ(ConnectMediaDuplicatedSocialIdError::Parse("{}").errorCode, ErrorCode::DUPLICATE_SOCIAL_ID);
  const std::string outdated = ToJson(DeviceMightBeOutdatedError()).Dump();
  EXPECT_EQ(ConnectMediaDuplicatedSocialIdError::Parse(outdated).errorCode, ErrorCode::OUTDATED_DEVICE);
  // Parse takes JSON only. A refusal that is a bare word throws, so callers must know which kind
  // they hold.
  EXPECT_THROW((void)ConnectMediaDuplicatedSocialIdError::Parse("IS_LOCAL_PERCISTENCE_OUTDATED"), JsonError);
}

TEST(Records, ChecksReportTheFirstFault) {
  EXPECT_THAT([] { api::SavePurchase{}.Validation(); }, ThrowsMessage<ArgumentError>(HasSubstr("OrderId")));
  api::SavePurchase purchase{2, "r", "i", "s", 0, "o", "p", "USD"};
  EXPECT_NO_THROW(purchase.Validation());
  // Amount and value are both changed here, and the message names Amount because it is checked
  // first.
  purchase.amount = 0;
  purchase.value = -1;
  EXPECT_THAT([&] { purchase.Validation(); }, ThrowsMessage<ArgumentError>(HasSubstr("Amount")));
  EXPECT_THAT([] { AttributeConfig{.name = "n"}.Validate(); }, ThrowsMessage<ArgumentError>(HasSubstr("Regex")));
  EXPECT_THROW(SocialMediaDTO(" ", SocialMediaPlatform::FACEBOOK), ArgumentError);
  EXPECT_THROW(SocialMediaIdentifier().ChangePlayer(""), ArgumentError);
}

TEST(Records, GuildsAndUsers) {
  Random random(1);
  Guild guild = Guild::FromDTO({"old", "n", "v", "d", 3, GuildAccessPolicy::PRIVATE, "p"}, random);
  // FromDTO ignores the incoming id and draws a new one, which also serves as the group key.
  EXPECT_NE(guild.id, "old");
  EXPECT_EQ(guild.id, guild.groupKey);
  EXPECT_THROW(guild.ModifyName(" "), InvalidOperationError);
  guild.ModifyLeaderId("q");
  // The nullopt leaves the minimum level at 3.
  guild.ModifyInformation("d2", "v2", std::nullopt, GuildAccessPolicy::PUBLIC);
  EXPECT_EQ(ToJson(guild.ToDTO()), ToJson(GuildDTO{guild.id, "n", "v2", "d2", 3, GuildAccessPolicy::PUBLIC, "q"}));

  const User user{.password = "SECRET", .role = Role{1, "Admin", {{1, 2, {2, "EXPORT_DATA"}}}}};
  EXPECT_THAT(ToJson(user.ToResponseItem()).Dump(), AllOf(HasSubstr("EXPORT_DATA"), Not(HasSubstr("SECRET"))));
}

TEST(Records, ARegattaAndItsTasks) {
  RegattaDefinition definition = RegattaDefinition::FromDTO({.duration = 90, .cooldown = 30}, 0);
  const RegattaItem item = Regatta{.endDateLastRegatta = At("10:00")}.ToRegattaItem(definition);
  // Racing lasts 90 minutes from the last regatta's end at 10:00, then the cooldown adds 30. At
  // exactly 12:00 the item is not yet finished.
  EXPECT_EQ(item.ToDTO().racingEnd, At("11:30"));
  EXPECT_EQ(item.ToDTO().cooldownEnd, At("12:00"));
  EXPECT_FALSE(item.IsFinish(At("12:00").millis()));
  definition.inactivateRegattas = 2;
  EXPECT_FALSE(definition.ToRegattaDefinitionItem().inactivateRegattas);

  Random random(1);
  RegattaTask task = RegattaTask::FromDTO({.duration = 5}, random);
  // Without a start date a task has no real expiration, only the minimum date.
  EXPECT_TRUE(task.ExpirationDate().isMin());
  task.startDate = At("10:00");
  EXPECT_EQ(task.ExpirationDate(), At("10:05"));

  // The bounds are derived from the two levels, so the incoming [1,2] is discarded.
  EXPECT_EQ(ToJson(Read<RegattaGroup>(R"({"minLevel":10,"maxLevel":20,"LevelBounds":[1,2]})")).Dump(),
            R"({"GroupId":"","LevelBounds":[10,20],"Guilds":[],"MinLevel":10,"MaxLevel":20,"LevelOffset":10})");
}

}  // namespace
}  // namespace qf::veltrane
