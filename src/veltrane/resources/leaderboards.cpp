/*
 * Builds the two leaderboard routes that go by name, and converts a definition's attribute names
 * between a list and one text joined by ';'.
 */
#include "veltrane/resources/leaderboards.h"

#include "base/text.h"

namespace qf::veltrane {

namespace {

Route NamedLeaderboard(Verb verb, int eventId, const std::string& name) {
  if (IsBlank(name)) throw ArgumentError("leaderboardName");
  return {verb, "leaderboards?eventId={0}&name={1}", eventId, name};
}

}  // namespace

std::vector<std::string> LeaderboardDefinition::attributeNames() const { return Split(m_attributeNames, ';'); }

void LeaderboardDefinition::SetAttributeNames(const std::vector<std::string>& names) {
  // A name must not contain ';': "a;b" would come back as two names.
  m_attributeNames = Join(names, ";");
}

void LeaderboardDefinition::Describe(Fields& f) {
  f("Id", id);
  f("Name", name);
  f("Capacity", capacity);
  f("AutoJoin", autoJoin);
  f("EventId", eventId);
  std::vector<std::string> names = attributeNames();
  f("AttributeNames", names);
  // `names` is a local copy, so what was read into it has to be joined back into the stored text;
  // writing leaves that text alone.
  if (f.reading()) SetAttributeNames(names);
}

Route api::JoinLeaderboardByEventIdAndName::route() const {
  return NamedLeaderboard(Verb::Post, eventId, leaderboardName);
}

Route api::GetLeaderboardByEventIdAndName::route() const {
  return NamedLeaderboard(Verb::Get, eventId, leaderboardName);
}

}  // namespace qf::veltrane
