/*
 * Builds the filtered attribute routes and carries out the attribute calls that need more than one
 * plain request. The social lookup chains two requests: the identities go out, their player ids
 * come back, the attributes of those players are fetched, and both replies are joined into scores.
 * One shared completion carries the outcome, so the caller sees a single `Call`.
 */
#include "veltrane/resources/attributes.h"

namespace qf::veltrane {

namespace {

using SocialScores = std::vector<SocialMediaLeaderboardScoreDTO>;

constexpr std::array kAllowedAttrs{"likes_amount"};

/// A filter's value travels in the body alone.
Route WithFilters(Route route, const std::vector<FilterExpression>& filters) {
  // The index ties the two entries of a filter together: a first filter on `level` with `>` adds
  // `filters[0].field` = `level` and `filters[0].comparisonOperator` = `>`.
  for (std::size_t i = 0; i < filters.size(); ++i) {
    route.AddQuery(Format("filters[{0}].field", i), filters[i].field);
    route.AddQuery(Format("filters[{0}].comparisonOperator", i), filters[i].comparisonOperator);
  }
  return route;
}

// Scores keep the order of `identities`. An identity with no matching attribute still gets a
// score, with an empty list.
SocialScores ScoresOf(const std::vector<SocialMediaDTO>& identities, const std::vector<AttributeItem>& attributes) {
  SocialScores scores;
  for (const SocialMediaDTO& identity : identities) {
    SocialMediaLeaderboardScoreDTO score{identity.id, identity.platform};
    for (const AttributeItem& attribute : attributes) {
      if (attribute.playerId == identity.playerId) score.attributes.push_back(attribute);
    }
    scores.push_back(std::move(score));
  }
  return scores;
}

}  // namespace

void AttributeConfig::Validate() const {
  if (name.empty()) throw ArgumentError("Attribute name can not be null or empty!");
  if (regex.empty()) throw ArgumentError("Regex can not be null or empty!");
  if (jsonPathExpression.empty()) throw ArgumentError("Json path expression can not be null or empty!");
  if (persistenceKeyName.empty()) throw ArgumentError("Persistence key name can not be null or empty!");
}

Route api::GetAttributesByPlayer::route() const {
  const Route bare{Verb::Get, "attributes/player"};
  return filters ? WithFilters(bare, *filters) : bare;
}

Route api::GetByAttributeName::route() const { return WithFilters({Verb::Get, "attributes/{0}", name}, filters); }

CallFor<api::IncrementOtherPlayerAttribute> AttributesController::IncrementOtherPlayerAttribute(
    const Lifetime& owner, const std::string& playerId, ValidAttribute attribute, double amount,
    bool createIfNotExist) {
  // The enum value is the index, so both lists must keep the same order: `LIKES_AMOUNT` is 0 and
  // gives `likes_amount`. `at` throws for a value outside the list, before anything is sent.
  const char* name = kAllowedAttrs.at(static_cast<std::size_t>(attribute));
  return m_http.DoRequest(owner, api::IncrementOtherPlayerAttribute{playerId, name, amount, createIfNotExist});
}

Call<SocialScores> AttributesController::GetAttributesBySocialMedias(const Lifetime& owner,
                                                                     const std::vector<SocialMediaDTO>& medias,
                                                                     const std::vector<std::string>& names) {
  const auto result = std::make_shared<CompletionOf<SocialScores>>(owner, ActionOf<api::GetManyAttributesByPlayers>());
  const auto fail = [result](const VeltraneError& error) { result->Fail(error); };

  // `owner` can be held by reference: a callback runs only while it lasts.
  const auto askForAttributes = [this, &owner, names, result, fail](const api::GetPlayerIds::Response& known) {
    std::vector<std::string> playerIds;
    for (const SocialMediaDTO& identity : known.identifiers) playerIds.push_back(identity.playerId.value_or(""));
    // The callback copies `known`, because it may run after the first reply's callback has
    // returned.
    GetManyAttributesByPlayers(owner, playerIds, names)
        .OnSuccess([result, known](const api::AttributeList& found) {
          result->response = ScoresOf(known.identifiers, found.attributes);
          result->Succeed();
        })
        .OnFailure(fail);
  };
  // A failure here ends the call, and the second request is never made.
  m_http.DoRequest(owner, api::GetPlayerIds{medias}).OnSuccess(askForAttributes).OnFailure(fail);
  return Call(result);
}

}  // namespace qf::veltrane
