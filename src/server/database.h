#pragma once

#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>

#include "base/files.h"
#include "base/json.h"
#include "base/subscription.h"

struct sqlite3;

namespace qf::server {

/// The text of a statement. Only a literal converts to it, so values can get in only as bound parameters.
struct Sql {
  consteval Sql(const char* literal) : text(literal) {}
  const char* text;
};

/// An SQLite file. Parameters are scalars, and a row is an object of its columns. Failures throw `Error`.
class Database {
 public:
  using Parameters = std::initializer_list<Json>;

  Database(const Path& file, Flush flush, Sql schema);

  /// Runs `work` alone and keeps all that it did or, when it throws, nothing. All else is called from inside it.
  template <class Work>
  void Transact(Work&& work) {
    const std::scoped_lock lock(m_mutex);
    Run("BEGIN IMMEDIATE");
    const Subscription undo([this] { RollBackIfOpen(); });
    work();
    Run("COMMIT");
  }

  void Run(Sql sql, Parameters parameters = {}) { std::ignore = All(sql, parameters); }
  [[nodiscard]] Json::Array All(Sql sql, Parameters parameters = {});
  [[nodiscard]] std::optional<Json> First(Sql sql, Parameters parameters = {});

 private:
  void RunScript(Sql sql);
  void RollBackIfOpen() noexcept;
  void Check(int result) const;

  std::mutex m_mutex;
  std::shared_ptr<sqlite3> m_connection;
};

}  // namespace qf::server
