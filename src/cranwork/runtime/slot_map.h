#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

namespace qf::cranwork {

/// A map that iterates in the order of insertion, except that an addition takes the place that was freed last.
/// Timers fire and seeded picks are drawn in this order, so it must stay.
template <class Key, class Value, class Hash = std::hash<Key>>
class SlotMap {
 public:
  /// Replaces the value in its place when the key is present.
  void Set(const Key& key, Value value) {
    const auto [place, added] = _places.try_emplace(key, _free.empty() ? _slots.size() : _free.back());
    if (added && _free.empty()) {
      _slots.emplace_back();
    } else if (added) {
      _free.pop_back();
    }
    _slots[place->second] = std::move(value);
  }

  bool Remove(const Key& key) {
    const auto place = _places.find(key);
    if (place == _places.end()) return false;
    _slots[place->second].reset();
    _free.push_back(place->second);
    _places.erase(place);
    if (_places.empty()) *this = {};
    return true;
  }

  template <class KeyView>
  [[nodiscard]] const Value* Find(const KeyView& key) const {
    const auto place = _places.find(key);
    return place == _places.end() ? nullptr : &*_slots[place->second];
  }

  /// Appends the values, in order.
  void CopyTo(std::vector<Value>& values) const {
    values.reserve(values.size() + _places.size());
    for (const auto& slot : _slots) {
      if (slot) values.push_back(*slot);
    }
  }

 private:
  std::vector<std::optional<Value>> _slots;
  std::vector<std::size_t> _free;
  std::unordered_map<Key, std::size_t, Hash, std::equal_to<>> _places;
};

}  // namespace qf::cranwork
