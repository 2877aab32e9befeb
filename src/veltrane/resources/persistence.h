/*
 * Defines the requests that read, save and delete a player's saved records and those that create,
 * read and load snapshots, with two controllers that send them. A request struct gives its verb
 * and path in `route()`, names its fields in `Describe` where it has any to send, and nests the
 * `Response` that shapes the answer. Controller methods build the struct by position from their
 * arguments and pass it, with the caller's `Lifetime`, to `m_http.DoRequest`. The order of a
 * request's fields is therefore part of its contract with the method that fills it.
 */
#pragma once

#include "veltrane/resources/controller.h"

namespace qf::veltrane {

/// One saved record as the back end stores it.
struct PersistenceItem {
  /// The record's saved id.
  std::string key;
  /// The record's JSON, which the back end treats as plain text.
  std::string value;
  bool deleted = false;

  // Serves both directions: items are sent by the save and delete requests and come back in the
  // answers. Renaming a string here changes both.
  void Describe(Fields& f) {
    f("Key", key);
    f("Value", value);
    f("Deleted", deleted);
  }
};

namespace api {

struct GetPlayerPersistence {
  [[nodiscard]] Route route() const { return {Verb::Get, "playerpersistence"}; }

  struct Response {
    std::vector<PersistenceItem> playerPersistences;
    void Describe(Fields& f) { f("m_playerPersistences", playerPersistences); }
  };
};

struct GetPlayerPersistenceFromRoute {
  std::string playerId;

  // The id replaces `{0}`, so player "p1" gives `playerpersistence/p1`. The struct has no
  // `Describe`; the path is where it names the player.
  [[nodiscard]] Route route() const { return {Verb::Get, "playerpersistence/{0}", playerId}; }

  struct Response {
    std::string playerId;
    std::vector<PersistenceItem> playerPersistences;

    void Describe(Fields& f) {
      f("m_playerId", playerId);
      f("m_playerPersistences", playerPersistences);
    }
  };
};

struct SavePlayerPersistence {
  std::vector<PersistenceItem> playerPersistences;
  bool forceSave = false;

  [[nodiscard]] Route route() const { return {Verb::Put, "playerpersistence"}; }
  void Describe(Fields& f) {
    f("m_playerPersistences", playerPersistences);
    f("m_forceSave", forceSave);
  }

  // Holds just the date of the save. `SavePlayerPersistence` does not pass it on to
  // `PlayerController`, whose current player keeps its earlier `lastSaveGame` until an answer with
  // a player replaces it.
  struct Response {
    DateTime lastSaveGame;
    void Describe(Fields& f) { f("m_lastSaveGame", lastSaveGame); }
  };
};

struct DeletePlayerPersistence {
  std::vector<PersistenceItem> playerPersistences;

  [[nodiscard]] Route route() const { return {Verb::Delete, "playerpersistence"}; }
  void Describe(Fields& f) { f("m_playerPersistences", playerPersistences); }

  struct Response {
    bool isDelete = false;
    void Describe(Fields& f) { f("m_isDelete", isDelete); }
  };
};

struct CreateSnapshot {
  std::string description;

  [[nodiscard]] Route route() const { return {Verb::Post, "snapshots"}; }
  void Describe(Fields& f) { f("m_description", description); }

  struct Response {
    /// A whole number, as text.
    std::string snapshotKey;

    void Describe(Fields& f) { f("m_snapshotKey", snapshotKey); }
  };
};

struct GetSnapshotPersistence {
  // A number here, while `CreateSnapshot` answers with text: a caller has to turn "42" into 42
  // before asking for that snapshot or loading it.
  int snapshotKey = 0;
  std::string snapshotEnvironment;

  [[nodiscard]] Route route() const { return {Verb::Post, "snapshots/persistence"}; }
  // These names have no `m_` prefix, unlike those of `LoadSnapshot`, though both requests hold the
  // same two fields.
  void Describe(Fields& f) {
    f("SnapshotKey", snapshotKey);
    f("SnapshotEnvironment", snapshotEnvironment);
  }

  struct Response {
    std::vector<PersistenceItem> items;
    void Describe(Fields& f) { f("Items", items); }
  };
};

struct LoadSnapshot {
  int snapshotKey = 0;
  std::string snapshotEnvironment;

  // Shares its path with `CreateSnapshot`; the verb alone tells loading (Put) from creating
  // (Post).
  [[nodiscard]] Route route() const { return {Verb::Put, "snapshots"}; }
  void Describe(Fields& f) {
    f("m_snapshotKey", snapshotKey);
    f("m_snapshotEnvironment", snapshotEnvironment);
  }

  struct Response {
    bool isLoaded = false;
    void Describe(Fields& f) { f("m_isLoaded", isLoaded); }
  };
};

}  // namespace api

class PlayerPersistenceController : public Controller {
 public:
  using Controller::Controller;

  CallFor<api::GetPlayerPersistence> LoadAllPlayerPersistence(const Lifetime& owner) {
    return m_http.DoRequest(owner, api::GetPlayerPersistence{});
  }
  CallFor<api::GetPlayerPersistenceFromRoute> LoadAllPlayerPersistence(const Lifetime& owner,
                                                                       const std::string& playerId) {
    return m_http.DoRequest(owner, api::GetPlayerPersistenceFromRoute{playerId});
  }
  CallFor<api::SavePlayerPersistence> SavePlayerPersistence(const Lifetime& owner,
                                                            const std::vector<PersistenceItem>& items, bool forceSave) {
    return m_http.DoRequest(owner, api::SavePlayerPersistence{items, forceSave});
  }
  /// Only the items' keys matter.
  CallFor<api::DeletePlayerPersistence> DeletePlayerPersistence(const Lifetime& owner,
                                                                const std::vector<PersistenceItem>& items) {
    // The items go out whole, with their values and `deleted` flags, as nothing here cuts them
    // down to the key.
    return m_http.DoRequest(owner, api::DeletePlayerPersistence{items});
  }
};

class SnapshotController : public Controller {
 public:
  using Controller::Controller;

  CallFor<api::CreateSnapshot> CreateSnapshot(const Lifetime& owner, const std::string& description) {
    return m_http.DoRequest(owner, api::CreateSnapshot{description});
  }
  CallFor<api::GetSnapshotPersistence> GetSnapshot(const Lifetime& owner, int key, const std::string& environment) {
    return m_http.DoRequest(owner, api::GetSnapshotPersistence{key, environment});
  }
  CallFor<api::LoadSnapshot> LoadSnapshot(const Lifetime& owner, int key, const std::string& environment) {
    return m_http.DoRequest(owner, api::LoadSnapshot{key, environment});
  }
};

}  // namespace qf::veltrane
