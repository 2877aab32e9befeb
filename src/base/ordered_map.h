#pragma once

#include <initializer_list>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/text.h"

namespace qf {

/// A map that iterates in the order of first insertion, for wherever the player or a seed can see that order.
/// Lookup is constant time and erasing is linear. Any insertion or erasure invalidates pointers and iterators.
template <class Key, class Value>
class OrderedMap {
  static constexpr bool kTextKeys = std::is_same_v<Key, std::string>;
  using KeyView = std::conditional_t<kTextKeys, std::string_view, const Key&>;
  using Hash = std::conditional_t<kTextKeys, TextHash, std::hash<Key>>;

 public:
  using Entry = std::pair<Key, Value>;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) (*this)[key] = value;
  }

  [[nodiscard]] Value* Find(KeyView key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }
  [[nodiscard]] const Value* Find(KeyView key) const {
    const auto found = m_positions.find(key);
    return found == m_positions.end() ? nullptr : &m_entries[found->second].second;
  }

  /// Adds the entry unless the key is taken, and says whether it did.
  bool TryAdd(KeyView key, Value value) {
    if (!m_positions.try_emplace(Key(key), m_entries.size()).second) return false;
    m_entries.emplace_back(Key(key), std::move(value));
    return true;
  }

  Value& operator[](KeyView key) {
    if (Value* value = Find(key)) return *value;
    TryAdd(key, Value{});
    return m_entries.back().second;
  }

  bool erase(KeyView key) {
    const auto found = m_positions.find(key);
    if (found == m_positions.end()) return false;
    const std::size_t position = found->second;
    m_positions.erase(found);
    for (auto& entry : m_positions) entry.second -= entry.second > position;
    // The value goes last, when the map is whole again: its destructor may look here.
    [[maybe_unused]] const Entry removed = std::move(m_entries[position]);
    m_entries.erase(m_entries.begin() + position);
    return true;
  }

  void clear() {
    m_positions.clear();
    [[maybe_unused]] const auto removed = std::exchange(m_entries, {});
  }

  [[nodiscard]] bool contains(KeyView key) const { return m_positions.contains(key); }
  [[nodiscard]] std::size_t size() const { return m_entries.size(); }
  [[nodiscard]] bool empty() const { return m_entries.empty(); }
  [[nodiscard]] auto begin() { return m_entries.begin(); }
  [[nodiscard]] auto end() { return m_entries.end(); }
  [[nodiscard]] auto begin() const { return m_entries.begin(); }
  [[nodiscard]] auto end() const { return m_entries.end(); }

  /// A copy of the values, safe to walk while callbacks change the map.
  [[nodiscard]] std::vector<Value> Values() const {
    std::vector<Value> values;
    values.reserve(size());
    for (const Entry& entry : m_entries) values.push_back(entry.second);
    return values;
  }

 private:
  std::vector<Entry> m_entries;
  std::unordered_map<Key, std::size_t, Hash, std::equal_to<>> m_positions;
};

}  // namespace qf
