/*
 * Runs a local HTTP server over a database and a content store, and lets its owner make chosen
 * requests go wrong. The listener calls `Handle` on a connection's thread; that logs the request
 * through `Admit`, takes at most one fault from it, and answers as usual or as the fault dictates.
 * One mutex guards the faults and the log, which the owner's threads share.
 */
#include "server/server.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "server/api/friends.h"
#include "server/api/players.h"
#include "server/api/routes.h"
#include "server/api/saves.h"
#include "server/schema.h"

namespace qf::server {
namespace {

constexpr std::size_t kLoggedRequests = 1000;

/// Keeps the length, so that only reading the body can tell.
void Garble(std::string& body) { std::fill(body.begin() + std::ssize(body) / 2, body.end(), '#'); }

}  // namespace

struct Server::State {
  State(const ServerSettings& settings, const Clock& serverClock)
      : clock(serverClock),
        db(settings.dataFolder / "server.db", settings.flush, kSchema),
        content(settings.contentFolder, settings.dataFolder / "cdn"),
        listener(
            settings.port, [this](const Request& request) { return Handle(request); },
            [](int status) {
              return ErrorResponse(status,
                                   status == 503 ? "The server is busy" : "The request is malformed or too large");
            }) {}

  /// Logs the request, and gives the fault that strikes it.
  std::optional<Fault> Admit(const Request& request) {
    const std::scoped_lock lock(mutex);
    if (requestLog.size() == kLoggedRequests) requestLog.pop_front();
    const std::string& line = requestLog.emplace_back(request.method + " " + request.path);
    for (Fault& fault : faults) {
      // A route is a plain prefix: "PUT /api/sync" fits the logged line, "/cdn/" fits the path,
      // and an empty one fits both. A spent fault stays listed at 0 and is passed over.
      if (fault.times == 0 || !(line.starts_with(fault.route) || request.path.starts_with(fault.route))) continue;
      // A count of 2 goes to 1, then to 0, and so strikes twice; a negative one is never lowered
      // and lasts until `ClearFaults`.
      if (fault.times > 0) --fault.times;
      return fault;
    }
    return std::nullopt;
  }

  Response Handle(const Request& request) {
    const auto carryOut = [&] { return Answer(request, db, content, clock.UtcNow()); };
    const auto fault = Admit(request);
    if (!fault) return carryOut();

    Response response = ErrorResponse(500, "The server failed");
    switch (fault->kind) {
      case Fault::Kind::Fail: break;
      case Fault::Kind::Refuse: response = ErrorResponse(400, fault->message); break;
      // The 500 prepared above is what the client gets once stalled answers are released.
      case Fault::Kind::Stall: response.delivery = Delivery::Stalled; break;
      // Carried out for its effects alone: the response it returns is thrown away.
      case Fault::Kind::LoseAnswer: carryOut(); [[fallthrough]];
      case Fault::Kind::Drop: response.delivery = Delivery::Dropped; break;
      case Fault::Kind::Corrupt:
        response = carryOut();
        // A body of "hello" becomes "he###", while the status and headers stay as answered.
        Garble(response.body);
        break;
    }
    return response;
  }

  // Held by reference, so the clock must outlive the server.
  const Clock& clock;
  Database db;
  /// The back end's own players are there before the first request.
  struct Seeded {
    explicit Seeded(Database& db) {
      db.Transact([&] { SeedFriends(db); });
    }
  } seeded{db};
  const ContentNetwork content;

  std::mutex mutex;
  std::vector<Fault> faults;
  std::deque<std::string> requestLog;

  /// Last, so that requests come only while all else exists.
  HttpListener listener;
};

Path DefaultContentFolder() { return ProgramFolder().parent_path() / "share/quillfens/cdn"; }

Server::Server(const ServerSettings& settings, const Clock& clock)
    : m_state(std::make_unique<State>(settings, clock)) {}

Server::~Server() = default;

const std::string& Server::url() const { return m_state->listener.url(); }

void Server::Publish(std::string_view path, std::string_view bytes) { m_state->content.Publish(path, bytes); }

void Server::Withdraw(std::string_view path) { m_state->content.Withdraw(path); }

std::optional<std::string> Server::Read(std::string_view path) const { return m_state->content.Read(path); }

std::map<std::string, std::string> Server::SavedRecords(std::string_view deviceId) const {
  Database& db = m_state->db;
  std::map<std::string, std::string> records;
  db.Transact([&] {
    for (const PersistenceItem& item : RecordsOf(db, RequirePlayerOf(db, deviceId))) records[item.key] = item.value;
  });
  return records;
}

// The record and its mark are written in one transaction, so that neither is committed without the
// other.
void Server::EditSave(std::string_view deviceId, std::string_view key, std::string_view value) {
  Database& db = m_state->db;
  db.Transact([&] {
    const std::string player = RequirePlayerOf(db, deviceId);
    StoreRecord(db, player, {std::string(key), std::string(value)});
    MarkSaveEdited(db, player, m_state->clock.UtcNow());
  });
}

void Server::InvalidateCache(std::string_view deviceId) {
  Database& db = m_state->db;
  db.Transact([&] { db.Run("UPDATE players SET cache_invalid = 1 WHERE id = ?", {RequirePlayerOf(db, deviceId)}); });
}

// Holds stalled answers before listing the fault, under the mutex that `Admit` takes, so that no
// request meets a new stall while answers are still let go.
void Server::Inject(Fault fault) {
  const std::scoped_lock lock(m_state->mutex);
  m_state->listener.Hold();
  m_state->faults.push_back(std::move(fault));
}

// One lock covers both steps: an `Inject` between them would have its `Hold` undone by this
// `Release`, and its stall would hold nothing back.
void Server::ClearFaults() {
  const std::scoped_lock lock(m_state->mutex);
  m_state->faults.clear();
  m_state->listener.Release();
}

std::vector<std::string> Server::TakeRequestLog() {
  const std::scoped_lock lock(m_state->mutex);
  const auto log = std::exchange(m_state->requestLog, {});
  return {log.begin(), log.end()};
}

}  // namespace qf::server
