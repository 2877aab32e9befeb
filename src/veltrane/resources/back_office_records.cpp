/*
 * Fills in the back-office records: it stamps snapshots, works out when an edition's schedule
 * begins and ends, names scaling rules and converts messages between their forms. The current time
 * and the random source come in as arguments, so the results depend on the inputs alone.
 */
#include "veltrane/resources/back_office_records.h"

namespace qf::veltrane {

// The text shows day before month: 5 March 2025 gives `Created snapshot at 05/03/2025`. The key,
// the player and the type are left for the caller to set.
Snapshot Snapshot::Make(Millis now) {
  const CivilTime date = ToCivil(now);
  return {.description = Format("Created snapshot at {0:00}/{1:00}/{2:0000}", date.day, date.month, date.year),
          .creationDate = DateTime::FromUtc(now)};
}

// The check comes before the assignment, so a refused id leaves the old one in place.
void SocialMediaIdentifier::ChangePlayer(const std::string& newPlayerId) {
  if (IsBlank(newPlayerId)) throw ArgumentError("playerId");
  playerId = newPlayerId;
}

// A positive offset moves the start earlier: with an offset of 30, an edition that starts at 12:00
// gives 11:30.
DateTime EventProfile::GetStartDateWithOffset(const Event& event) const {
  return event.startDate + TimeSpan::FromMillis(-kMinute * offset);
}

// The comparison is strict, so a start at exactly `now` has not expired.
bool EventProfile::IsStartDateExpired(const Event& event, Millis now) const {
  return GetStartDateWithOffset(event) < DateTime::FromUtc(now);
}

// With a shifted start of 11:30, a call at 11:40 gives 11:41, and a call at 11:20 gives 11:30.
DateTime EventProfile::GetStartDate(const Event& event, Millis now) const {
  return IsStartDateExpired(event, now) ? DateTime::FromUtc(now + kMinute) : GetStartDateWithOffset(event);
}

// Moves the end by the same offset as the start, but never adjusts it to the clock.
DateTime EventProfile::GetEndDate(const Event& event) const {
  return event.EndDate() + TimeSpan::FromMillis(-kMinute * offset);
}

ScalingRule ScalingRule::Make(Random& random, DateTime scheduledTime, int targetTaskCount, int eventId,
                              DateTime eventEnd) {
  // One GUID serves as the id and as the tail of the name, so a name can be traced to its rule.
  // The second member, `arn`, starts empty.
  const std::string id = random.NewGuid();
  return {id, "", Format("SC-{0}-{1}", eventId, id), scheduledTime, targetTaskCount, eventId, eventEnd};
}

// Seconds are dropped: 5 March 2025 at 14:07:45 gives `cron(7 14 5 3 ? 2025)`. The `?` leaves the
// weekday open, since the day of the month is already fixed.
std::string ScalingRule::CronExp() const {
  const CivilTime t = scheduledTime.civil();
  return Format("cron({0} {1} {2} {3} ? {4})", t.minute, t.hour, t.day, t.month, t.year);
}

// The recipients stay empty, so the result counts as a global message until the caller sets them.
MessageDTO MessageDTO::From(const Message& source) {
  return {.msgId = source.id,
          .availableDate = source.AvailableDate(),
          .message = source.msg,
          .expiration = source.expiration.ticks,
          .gifts = source.gifts,
          .automaticDisplay = source.automaticDisplay,
          .externalLink = source.externalLink,
          .imageUrl = source.imageUrl,
          .title = source.title,
          .collected = source.collected,
          .creationDate = source.creationDate};
}

// There is no creation date yet, so `RealExpiration` gives nothing for this result.
MessageDTO MessageDTO::From(const api::CreatePlayerMessage& request) {
  MessageDTO dto{.playerId = request.playerId,
                 .availableDate = request.availableDate,
                 .message = request.message,
                 .expiration = request.expiration,
                 .automaticDisplay = request.automaticDisplay,
                 .externalLink = request.externalLink,
                 .imageUrl = request.imageUrl,
                 .title = request.title};
  for (const GiftData& gift : request.gifts) dto.gifts.push_back({gift.type, gift.giftableId, gift.amount});
  return dto;
}

// The minimum date means that no start was given, and the message is then available from its
// creation. `msgId` is not used: the id comes from the caller.
Message MessageDTO::ToMessage(std::string id, Millis now) const {
  const DateTime created = DateTime::FromUtc(now);
  return {.id = std::move(id),
          .msg = message,
          .gifts = gifts,
          .creationDate = created,
          .availableFrom = availableDate.isMin() ? created : availableDate,
          .expiration = TimeSpan{expiration},
          .externalLink = externalLink,
          .imageUrl = imageUrl,
          .automaticDisplay = automaticDisplay,
          .title = title};
}

// Counts from the creation, not from the start of availability: created at 10:00, available at
// 12:00 and lasting one hour gives three hours.
std::optional<TimeSpan> MessageDTO::RealExpiration() const {
  if (!creationDate) return std::nullopt;
  return (availableDate - *creationDate) + TimeSpan{expiration};
}

}  // namespace qf::veltrane
