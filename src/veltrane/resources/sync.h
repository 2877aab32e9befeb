/*
 * Loads, saves and deletes a player's whole state in single requests. `Save` and `Get` go through
 * the shared `PlayerController`, which keeps the player from the answer, while `Delete` goes
 * straight to `DoRequest`. The current player therefore lives in one place, and `player()` only
 * reads it from there.
 */
#pragma once

#include "veltrane/resources/attributes.h"
#include "veltrane/resources/events.h"
#include "veltrane/resources/messages.h"
#include "veltrane/resources/persistence.h"
#include "veltrane/resources/players.h"
#include "veltrane/resources/purchases.h"

namespace qf::veltrane {

namespace api {

struct SyncGetInfo {
  [[nodiscard]] Route route() const { return {Verb::Get, "sync"}; }

  struct Response {
    std::vector<AttributeItem> attributes;
    std::vector<AttributeConfig> attributesConfigs;
    std::vector<EventPlayer> events;
    std::optional<Player> player;
    std::vector<PersistenceItem> persistences;
    std::vector<SpecialOffer> offers;
    std::vector<Message> messages;

    void Describe(Fields& f) {
      f("Attributes", attributes);
      f("AttributesConfigs", attributesConfigs);
      f("Events", events);
      f("Player", player);
      f("Persistences", persistences);
      f("Offers", offers);
      f("Messages", messages);
    }
  };
};

struct SyncSaveProgress {
  // The optionals let a save leave a part out: `nullopt` means no list was given, which is not the
  // same as an empty list.
  std::optional<Player> player;
  std::optional<std::vector<PersistenceItem>> persistence;
  std::optional<std::vector<AttributeItem>> attributes;
  bool forceSave = false;

  // The flag is sent twice, in the query and as a field. Both read the same member, so they cannot
  // disagree.
  [[nodiscard]] Route route() const { return {Verb::Put, "sync?forceSave={0}", forceSave}; }
  void Describe(Fields& f) {
    f("Player", player);
    f("Persistence", persistence);
    f("Attributes", attributes);
    f("ForceSave", forceSave);
  }
  using Response = GetPlayer::Response;
};

struct SyncDeletePlayer {
  [[nodiscard]] Route route() const { return {Verb::Delete, "sync"}; }
  using Response = NoData;
};

}  // namespace api

/// The cloud save. The player in an answer becomes the current one before any callback runs.
class SyncController : public Controller {
 public:
  // Keeps a reference to `players`, which must outlive this controller.
  SyncController(VeltraneHttp& http, PlayerController& players) : Controller(http), m_players(players) {}

  [[nodiscard]] const std::optional<Player>& player() const { return m_players.player(); }

  CallFor<api::SyncSaveProgress> Save(const Lifetime& owner, const api::SyncSaveProgress& request) {
    return m_players.SendAndKeepPlayer(owner, request);
  }
  CallFor<api::SyncGetInfo> Get(const Lifetime& owner) {
    return m_players.SendAndKeepPlayer(owner, api::SyncGetInfo{});
  }
  // Does not pass through `m_players`, so this method leaves the kept player as it was.
  CallFor<api::SyncDeletePlayer> Delete(const Lifetime& owner) {
    return m_http.DoRequest(owner, api::SyncDeletePlayer{});
  }

 private:
  PlayerController& m_players;
};

}  // namespace qf::veltrane
