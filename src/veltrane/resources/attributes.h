/*
 * Declares the attribute records, the requests that read, write and delete them, and two
 * controllers that send these requests. A request gives its verb and path through `route`, its
 * body, if it has one, through `Describe`, and the type of its reply as `Response`. A controller
 * method fills in a request and hands it to `m_http.DoRequest` together with the owner of the
 * callbacks. Both controllers use the same requests to check and delete a timed attribute, and the
 * `isPlayerAttr` flag tells their uses apart. The body keys are the texts in `Describe`, which can
 * differ from the member names.
 */
#pragma once

#include "veltrane/resources/controller.h"
#include "veltrane/resources/player_records.h"
#include "veltrane/resources/social_medias.h"

namespace qf::veltrane {

/// A rule of the back end that derives one attribute from one saved record.
struct AttributeConfig {
  int id = 0;
  std::string name;
  std::string jsonPathExpression;
  std::string persistenceKeyName;
  /// Unless empty, its first match replaces the selected text.
  std::string regex;
  std::string valueType;

  /// The back end's own check, which also demands a pattern. Throws `ArgumentError`.
  void Validate() const;
  // Both `id` and `valueType` are listed here, although `Validate` looks at neither.
  void Describe(Fields& f) {
    f("Id", id);
    f("Name", name);
    f("JsonPathExpression", jsonPathExpression);
    f("PersistenceKeyName", persistenceKeyName);
    f("Regex", regex);
    f("ValueType", valueType);
  }
};

// One condition on an attribute. The field and the operator appear in the route's query as well as
// in the body, so both places must agree on them. `value` is `Json`, so a condition can compare
// with a number as well as with a text.
struct FilterExpression {
  std::string field;
  std::string comparisonOperator;
  Json value;

  void Describe(Fields& f) {
    f("Field", field);
    f("ComparisonOperator", comparisonOperator);
    f("Value", value);
  }
};

/// The attributes of one player, found by a social identity.
struct SocialMediaLeaderboardScoreDTO {
  std::string socialId;
  SocialMediaPlatform socialMediaPlatform = {};
  // Empty when none of the attributes found belongs to the identity's player.
  std::vector<AttributeItem> attributes;

  void Describe(Fields& f) {
    f("SocialId", socialId);
    f("SocialMediaPlatform", socialMediaPlatform);
    f("Attributes", attributes);
  }
};

/// The attributes that one player may raise for another.
enum class ValidAttribute { LIKES_AMOUNT };

namespace api {

struct GetConfiguration {
  [[nodiscard]] Route route() const { return {Verb::Get, "attributes/configurations"}; }

  struct Response {
    std::vector<AttributeConfig> configurations;
    void Describe(Fields& f) { f("Configurations", configurations); }
  };
};

// The flag enters the query as a word: the name `boost` with the flag set gives
// `attributes/timed/boost?player=true`.
struct HasTimedAttribute {
  bool isPlayerAttr = false;
  std::string name;

  [[nodiscard]] Route route() const {
    return {Verb::Get, "attributes/timed/{0}?player={1}", name, isPlayerAttr ? "true" : "false"};
  }
  void Describe(Fields& f) {
    f("IsPlayerAtttr", isPlayerAttr);
    f("Name", name);
  }

  struct Response {
    bool hasTimedAttribute = false;
    void Describe(Fields& f) { f("HasTimedAttribute", hasTimedAttribute); }
  };
};

// `SaveAttribute` fills this by position, so the members must keep the order value, key, lifetime.
// The lifetime travels as `TimedToLive`, a key that does not show the unit.
struct AddAttribute {
  double value = 0;
  std::string attributeKey;
  std::int64_t secondsToLive = 0;

  [[nodiscard]] Route route() const { return {Verb::Post, "attributes"}; }
  void Describe(Fields& f) {
    f("Value", value);
    f("AttributeKey", attributeKey);
    f("TimedToLive", secondsToLive);
  }
  using Response = NoData;
};

// Shares its path with `AddAttribute`, and only the verb differs: PUT takes a list of items, POST
// a single value with a lifetime.
struct PutAttributeItems {
  std::vector<AttributeItem> attributes;

  [[nodiscard]] Route route() const { return {Verb::Put, "attributes"}; }
  void Describe(Fields& f) { f("Attributes", attributes); }
  using Response = NoData;
};

// The reply of four requests below, so a change to its key or member reaches all of them. It has
// to stay above them, because their `Response` alias needs the name declared first.
struct AttributeList {
  std::vector<AttributeItem> attributes;
  void Describe(Fields& f) { f("Attributes", attributes); }
};

// `toIncrement` maps attribute names to amounts, so one request can raise several attributes. The
// single `createIfNotExist` then applies to the whole map.
struct IncrementAttributeItems {
  OrderedMap<std::string, double> toIncrement;
  bool createIfNotExist = false;

  [[nodiscard]] Route route() const { return {Verb::Post, "attributes/increment"}; }
  void Describe(Fields& f) {
    f("ToIncrement", toIncrement);
    f("CreateIfNotExist", createIfNotExist);
  }
  using Response = AttributeList;
};

// Filled by position, and the first two members are both strings: swapping them would still
// compile but would send the player id as the attribute name.
struct IncrementOtherPlayerAttribute {
  std::string playerId;
  std::string attributeName;
  double amount = 0;
  bool createIfNotExist = false;

  // The path puts the attribute before the player, the reverse of the member order: player `p7`
  // and `likes_amount` give `attributes/likes_amount/increment/p7`.
  [[nodiscard]] Route route() const { return {Verb::Post, "attributes/{0}/increment/{1}", attributeName, playerId}; }
  void Describe(Fields& f) {
    f("PlayerId", playerId);
    f("AttributeName", attributeName);
    f("Amount", amount);
    f("CreateIfNotExist", createIfNotExist);
  }

  struct Response {
    // At most one item, although the key in the body is plural.
    std::optional<AttributeItem> attribute;
    void Describe(Fields& f) { f("Attributes", attribute); }
  };
};

struct GetAttributesByPlayer {
  // No list and an empty list give the same route, since an empty list adds no query entries. Only
  // the `Filters` value handed to `Describe` differs.
  std::optional<std::vector<FilterExpression>> filters;

  [[nodiscard]] Route route() const;
  void Describe(Fields& f) { f("Filters", filters); }
  using Response = AttributeList;
};

struct GetByAttributeName {
  std::string name;
  std::vector<FilterExpression> filters;

  // The filters are not optional here, so the query entries are added directly; an empty list
  // leaves `attributes/{0}` bare.
  [[nodiscard]] Route route() const;
  void Describe(Fields& f) {
    f("Name", name);
    f("Filters", filters);
  }
  using Response = AttributeList;
};

// A read that goes out as POST, because both lists travel in the body and not in the path. The
// lists have the same type, so keep the ids first: a swap would still compile.
struct GetManyAttributesByPlayers {
  std::vector<std::string> playerIds;
  std::vector<std::string> attributeNames;

  [[nodiscard]] Route route() const { return {Verb::Post, "attributes/multiple"}; }
  void Describe(Fields& f) {
    f("PlayerIds", playerIds);
    f("AttributeNames", attributeNames);
  }
  using Response = AttributeList;
};

// Takes its flag in the query as `HasTimedAttribute` does: the name `boost` without the flag gives
// `attributes/boost?player=false`.
struct DeleteAttributeItem {
  bool isPlayerAttr = false;
  std::string attrName;

  [[nodiscard]] Route route() const {
    return {Verb::Delete, "attributes/{0}?player={1}", attrName, isPlayerAttr ? "true" : "false"};
  }
  void Describe(Fields& f) {
    f("IsPlayerAtttr", isPlayerAttr);
    f("AttrName", attrName);
  }
  using Response = NoData;
};

// Names no attribute, so the request covers the player's set and not one item.
// `GetAttributesByPlayer` has the same path, and the verb alone makes the difference between
// reading and deleting.
struct DeletePlayerAttributes {
  [[nodiscard]] Route route() const { return {Verb::Delete, "attributes/player"}; }
  using Response = NoData;
};

}  // namespace api

class AttributesController : public Controller {
 public:
  using Controller::Controller;

  CallFor<api::GetConfiguration> GetAttributesConfigurations(const Lifetime& owner) {
    return m_http.DoRequest(owner, api::GetConfiguration{});
  }
  // The `api::` prefix is required in this class: several methods share their name with a request,
  // and the bare name would find the method. The flag stays false here, unlike in
  // `PlayerAttributeController`.
  CallFor<api::HasTimedAttribute> HasTimedAttribute(const Lifetime& owner, const std::string& key) {
    return m_http.DoRequest(owner, api::HasTimedAttribute{.name = key});
  }
  CallFor<api::AddAttribute> SaveAttribute(const Lifetime& owner, const std::string& key, double value,
                                           std::int64_t secondsToLive) {
    return m_http.DoRequest(owner, api::AddAttribute{value, key, secondsToLive});
  }
  CallFor<api::PutAttributeItems> SaveAttributes(const Lifetime& owner, const std::vector<AttributeItem>& attributes) {
    return m_http.DoRequest(owner, api::PutAttributeItems{attributes});
  }
  CallFor<api::IncrementAttributeItems> IncrementAttributes(const Lifetime& owner,
                                                            const OrderedMap<std::string, double>& amounts,
                                                            bool createIfNotExist) {
    return m_http.DoRequest(owner, api::IncrementAttributeItems{amounts, createIfNotExist});
  }
  CallFor<api::IncrementAttributeItems> IncrementOneAttribute(const Lifetime& owner, const std::string& name,
                                                              double amount, bool createIfNotExist) {
    // The inner braces build a map with one entry, so a single attribute takes the same request as
    // a whole batch.
    return m_http.DoRequest(owner, api::IncrementAttributeItems{{{name, amount}}, createIfNotExist});
  }
  CallFor<api::IncrementOtherPlayerAttribute> IncrementOtherPlayerAttribute(const Lifetime& owner,
                                                                            const std::string& playerId,
                                                                            ValidAttribute attribute, double amount,
                                                                            bool createIfNotExist);
  CallFor<api::GetAttributesByPlayer> GetPlayerAttributes(const Lifetime& owner) {
    // Leaves `filters` unset, which gives the bare route without a query.
    return m_http.DoRequest(owner, api::GetAttributesByPlayer{});
  }
  CallFor<api::GetManyAttributesByPlayers> GetManyAttributesByPlayers(const Lifetime& owner,
                                                                      const std::vector<std::string>& playerIds,
                                                                      const std::vector<std::string>& names) {
    // Also the second step of `GetAttributesBySocialMedias`, which passes the ids from its first
    // reply.
    return m_http.DoRequest(owner, api::GetManyAttributesByPlayers{playerIds, names});
  }
  CallFor<api::DeleteAttributeItem> DeleteAttribute(const Lifetime& owner, const std::string& name) {
    return m_http.DoRequest(owner, api::DeleteAttributeItem{.attrName = name});
  }
  CallFor<api::DeletePlayerAttributes> DeletePlayerAttributes(const Lifetime& owner) {
    return m_http.DoRequest(owner, api::DeletePlayerAttributes{});
  }

  /// One score for each identity that the back end knows. Takes two requests.
  Call<std::vector<SocialMediaLeaderboardScoreDTO>> GetAttributesBySocialMedias(
      const Lifetime& owner, const std::vector<SocialMediaDTO>& medias, const std::vector<std::string>& names);
};

/// Timed markers of the current player, such as a running timer trunk.
class PlayerAttributeController : public Controller {
 public:
  using Controller::Controller;

  // Sets the player flag, so that it asks about a marker of the player and not about the attribute
  // that `AttributesController::HasTimedAttribute` checks under the same key.
  CallFor<api::HasTimedAttribute> HasPlayerAttribute(const Lifetime& owner, const std::string& key) {
    return m_http.DoRequest(owner, api::HasTimedAttribute{.isPlayerAttr = true, .name = key});
  }
  CallFor<api::AddAttribute> SavePlayerAttribute(const Lifetime& owner, const std::string& key,
                                                 std::int64_t secondsToLive) {
    // `value` keeps its default of 0: a marker carries no number, only a key and a lifetime. Named
    // members are needed here because the first one is skipped.
    return m_http.DoRequest(owner, api::AddAttribute{.attributeKey = key, .secondsToLive = secondsToLive});
  }
  CallFor<api::DeleteAttributeItem> DeletePlayerAttribute(const Lifetime& owner, const std::string& key) {
    // Sets the same flag as `HasPlayerAttribute`, so both address one marker through one key.
    return m_http.DoRequest(owner, api::DeleteAttributeItem{.isPlayerAttr = true, .attrName = key});
  }
};

}  // namespace qf::veltrane
