#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qf {

/// How a row of the debug panel shows its value, and what it takes.
enum class DebugKind { Text, Number, Integer, Toggle, Choice, ReadOnly, Button };

/// One field or button of the debug panel. Values travel as text, so that a script can set any of them.
struct DebugRow {
  std::string group;
  std::string name;
  DebugKind kind = DebugKind::Button;
  /// The names a `Choice` may take, in their order.
  std::vector<std::string> choices;
  std::function<std::string()> get;
  std::function<void(std::string_view)> set;
  std::function<void()> invoke;
  /// None: always. A row that cannot work yet is shown greyed and refuses.
  std::function<bool()> enabled;
};

/// What the game describes once, and what the panel, the driver and tests work through.
class DebugTable {
 public:
  void Add(DebugRow row) { m_rows.push_back(std::move(row)); }
  void Clear() { m_rows.clear(); }
  [[nodiscard]] const std::vector<DebugRow>& rows() const { return m_rows; }
  /// By "Group/Name", or by the name alone when it is the only one; none when neither finds exactly one.
  [[nodiscard]] const DebugRow* Find(std::string_view path) const;
  /// The groups in the order of their first row.
  [[nodiscard]] std::vector<std::string> Groups() const;

  [[nodiscard]] static bool IsEnabled(const DebugRow& row) { return !row.enabled || row.enabled(); }
  [[nodiscard]] static std::string Value(const DebugRow& row);
  /// False when the row is disabled, or has no such operation. A throw is logged, and the panel goes on.
  static bool Set(const DebugRow& row, std::string_view value);
  static bool Press(const DebugRow& row);

 private:
  std::vector<DebugRow> m_rows;
};

}  // namespace qf
