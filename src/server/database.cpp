#include "server/database.h"

#include <sqlite3.h>

#include "base/format.h"

namespace qf::server {
namespace {

constexpr int kBusyTimeoutMillis = 5000;

int Bind(sqlite3_stmt* statement, int index, const Json& value) {
  if (value.isNull()) return sqlite3_bind_null(statement, index);
  if (value.isBool()) return sqlite3_bind_int(statement, index, value.AsBool());
  if (value.isInteger()) return sqlite3_bind_int64(statement, index, value.AsInteger());
  if (value.isNumber()) return sqlite3_bind_double(statement, index, value.AsDouble());
  const std::string& text = value.AsString();
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

Json Column(sqlite3_stmt* statement, int index) {
  switch (sqlite3_column_type(statement, index)) {
    case SQLITE_NULL: return nullptr;
    case SQLITE_INTEGER: return sqlite3_column_int64(statement, index);
    case SQLITE_FLOAT: return sqlite3_column_double(statement, index);
    default:
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
      return std::string_view(text, sqlite3_column_bytes(statement, index));
  }
}

}  // namespace

Database::Database(const Path& file, Flush flush, Sql schema) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) throw FileError("create", file.parent_path(), error.value());

  // A link in its place is no database of ours: it is moved aside, and never followed.
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, error))) {
    std::filesystem::rename(file, Path(file) += ".link", error);
    if (error) throw FileError("move", file, error.value());
  }
  sqlite3* connection = nullptr;
  const int opened = sqlite3_open_v2(file.c_str(), &connection,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  m_connection.reset(connection, sqlite3_close);
  Check(opened);
  sqlite3_busy_timeout(connection, kBusyTimeoutMillis);
  RunScript(flush == Flush::Yes ? Sql("PRAGMA synchronous = FULL") : Sql("PRAGMA synchronous = OFF"));
  RunScript("PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON");
  Transact([&] { RunScript(schema); });
}

Json::Array Database::All(Sql sql, Parameters parameters) {
  sqlite3_stmt* statement = nullptr;
  Check(sqlite3_prepare_v2(m_connection.get(), sql.text, -1, &statement, nullptr));
  const Subscription finalize([statement] { sqlite3_finalize(statement); });
  for (int index = 1; const Json& value : parameters) Check(Bind(statement, index++, value));

  Json::Array rows;
  for (int result = 0; (result = sqlite3_step(statement)) != SQLITE_DONE;) {
    if (result != SQLITE_ROW) Check(result);
    Json& row = rows.emplace_back();
    for (int index = 0; index < sqlite3_column_count(statement); ++index) {
      row.Set(sqlite3_column_name(statement, index), Column(statement, index));
    }
  }
  return rows;
}

std::optional<Json> Database::First(Sql sql, Parameters parameters) {
  Json::Array rows = All(sql, parameters);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

void Database::RunScript(Sql sql) { Check(sqlite3_exec(m_connection.get(), sql.text, nullptr, nullptr, nullptr)); }

void Database::RollBackIfOpen() noexcept {
  if (!sqlite3_get_autocommit(m_connection.get())) RunContained([this] { RunScript("ROLLBACK"); });
}

void Database::Check(int result) const {
  if (result != SQLITE_OK) throw Error(Format("The server's database failed: {0}", sqlite3_errmsg(m_connection.get())));
}

}  // namespace qf::server
