/*
 * Holds the inbox messages with their gifts, the requests that list, collect and create them, and
 * a request that reports a player's action. Messages come back from `GetActivePlayerMessages`, and
 * the same objects can be passed to `CollectPlayerMessages`, which sends only their ids. A message
 * works out its own dates from its creation, its start and its lifetime.
 */
#pragma once

#include "veltrane/resources/controller.h"

namespace qf::veltrane {

struct Gift {
  /// 1 for a currency; anything else is a reward.
  int type = 0;
  std::string giftableId;
  int amount = 0;

  void Describe(Fields& f) {
    f("m_type", type);
    f("m_giftableId", giftableId);
    f("m_amount", amount);
  }
};

/// A gift as the request for a new message spells it.
struct GiftData {
  // The same three values as in `Gift`, but under keys without the "m_" prefix, so the two types
  // cannot be exchanged.
  int type = 0;
  std::string giftableId;
  int amount = 0;

  void Describe(Fields& f) {
    f("Type", type);
    f("GiftableId", giftableId);
    f("Amount", amount);
  }
};

/// News or gifts in the player's inbox.
struct Message {
  std::string id;
  std::string msg;
  std::vector<Gift> gifts;
  DateTime creationDate;
  /// The minimum date means from its creation; see `AvailableDate`.
  DateTime availableFrom;
  /// Its lifetime, counted from when it is available.
  TimeSpan expiration;
  std::string externalLink;
  std::string imageUrl;
  /// The inbox opens by itself for it.
  bool automaticDisplay = false;
  std::string title;
  bool collected = false;

  [[nodiscard]] DateTime AvailableDate() const { return availableFrom.isMin() ? creationDate : availableFrom; }
  // The start itself counts as available. Neither expiry nor `collected` is looked at here, so a
  // caller who cares must check them separately.
  [[nodiscard]] bool IsAvailable(Millis now) const { return AvailableDate() <= DateTime::FromUtc(now); }
  /// Its lifetime, counted from its creation.
  [[nodiscard]] TimeSpan RealExpiration() const { return (AvailableDate() - creationDate) + expiration; }
  void Describe(Fields& f) {
    f("Id", id);
    f("Msg", msg);
    f("Gifts", gifts);
    f("CreationDate", creationDate);
    // Reading fills the raw field, while the next line passes the worked-out date under the same
    // key. That date can depend on `creationDate`, which is why "CreationDate" is described
    // earlier.
    if (f.reading()) f("AvailableDate", availableFrom);
    Derived(f, "AvailableDate", AvailableDate());
    f("Expiration", expiration);
    f("ExternalLink", externalLink);
    f("ImageURL", imageUrl);
    f("AutomaticDisplay", automaticDisplay);
    f("Title", title);
    f("Collected", collected);
    Derived(f, "RealExpiration", RealExpiration());
  }
};

namespace api {

struct GetActivePlayerMessages {
  [[nodiscard]] Route route() const { return {Verb::Get, "messages"}; }

  struct Response {
    std::vector<Message> messages;
    void Describe(Fields& f) { PrefixOptional(f, "m_messages", messages); }
  };
};

// The ids go in the fields, not in the path, so one request can cover many messages.
struct CollectPlayerMessages {
  std::vector<std::string> messageIds;

  [[nodiscard]] Route route() const { return {Verb::Post, "messages/collect"}; }
  void Describe(Fields& f) { f("m_messagesId", messageIds); }
  using Response = NoData;
};

// The path names no player, so `playerId` has to be set among the fields. `expiration` is a plain
// number here, where `Message` has a `TimeSpan`.
struct CreatePlayerMessage {
  std::string playerId;
  std::string title;
  std::string message;
  /// In the ticks of a `TimeSpan`.
  std::int64_t expiration = 0;
  bool automaticDisplay = false;
  std::string externalLink;
  std::string imageUrl;
  DateTime availableDate;
  std::vector<GiftData> gifts;

  [[nodiscard]] Route route() const { return {Verb::Put, "messages"}; }
  void Describe(Fields& f) {
    f("PlayerId", playerId);
    f("Title", title);
    f("Message", message);
    f("Expiration", expiration);
    f("AutomaticDisplay", automaticDisplay);
    f("ExternalLink", externalLink);
    f("ImageUrl", imageUrl);
    f("AvailableDate", availableDate);
    f("Gifts", gifts);
  }
  using Response = NoData;
};

// A named action with one text and one number; both are described even when only one of them is
// used.
struct PutPlayerAction {
  std::string stringValue;
  double numberValue = 0;
  std::string actionName;

  [[nodiscard]] Route route() const { return {Verb::Put, "players/actions"}; }
  void Describe(Fields& f) {
    f("m_stringValue", stringValue);
    f("m_numberValue", numberValue);
    f("m_actionName", actionName);
  }
  using Response = NoData;
};

}  // namespace api

class MessagesController : public Controller {
 public:
  using Controller::Controller;

  CallFor<api::GetActivePlayerMessages> GetActivePlayerMessages(const Lifetime& owner) {
    return m_http.DoRequest(owner, api::GetActivePlayerMessages{});
  }
  CallFor<api::CollectPlayerMessages> CollectPlayerMessages(const Lifetime& owner,
                                                            const std::vector<Message>& messages) {
    api::CollectPlayerMessages request;
    // Ids keep the order of `messages`, duplicates included. An empty list still sends a request,
    // with no ids in it.
    for (const Message& message : messages) request.messageIds.push_back(message.id);
    return m_http.DoRequest(owner, request);
  }
  // Takes the whole request, as it has too many fields for separate arguments; it is passed on
  // unchanged.
  CallFor<api::CreatePlayerMessage> CreatePlayerMessage(const Lifetime& owner,
                                                        const api::CreatePlayerMessage& request) {
    return m_http.DoRequest(owner, request);
  }
};

}  // namespace qf::veltrane
