/*
 * Finds rows by path and runs their callbacks for whoever works the table. Reading, setting and
 * pressing go through one guard, which turns a standard exception into log entries and a false
 * result.
 */
#include "engine/debug/debug_table.h"

#include <algorithm>
#include <exception>

#include "base/log.h"

namespace qf {
namespace {

template <class Operation>
bool Guarded(const DebugRow& row, const Operation& operation) {
  try {
    operation();
    return true;
  } catch (const std::exception& exception) {
    LogError("[DebugPanel] {0}/{1} failed", row.group, row.name);
    LogException(exception);
    return false;
  }
}

}  // namespace

const DebugRow* DebugTable::Find(std::string_view path) const {
  const DebugRow* found = nullptr;
  for (const DebugRow& row : m_rows) {
    if (row.group + "/" + row.name == path) return &row;
    if (row.name == path) {
      // A second row of that bare name makes it ambiguous: with A/Speed and B/Speed, "Speed" finds
      // nothing, while "B/Speed" still finds its row.
      if (found) return nullptr;
      found = &row;
    }
  }
  return found;
}

std::vector<std::string> DebugTable::Groups() const {
  std::vector<std::string> groups;
  for (const DebugRow& row : m_rows) {
    if (std::ranges::find(groups, row.group) == groups.end()) groups.push_back(row.group);
  }
  return groups;
}

std::string DebugTable::Value(const DebugRow& row) {
  std::string value;
  // A row without a getter, or whose getter throws, reads as empty text.
  if (row.get) Guarded(row, [&] { value = row.get(); });
  return value;
}

bool DebugTable::Set(const DebugRow& row, std::string_view value) {
  if (!row.set || !IsEnabled(row)) return false;
  return Guarded(row, [&] { row.set(value); });
}

bool DebugTable::Press(const DebugRow& row) {
  if (!row.invoke || !IsEnabled(row)) return false;
  return Guarded(row, [&] { row.invoke(); });
}

}  // namespace qf
