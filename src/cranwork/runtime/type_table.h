#pragma once

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace qf::cranwork {

/// A map from a class to a value that never moves. Every event looks itself up three times, so this goes by the
/// address of the type's description (there is one in a statically linked program) and never hashes its name.
template <class Value>
class TypeTable {
 public:
  [[nodiscard]] std::size_t size() const { return _size; }

  [[nodiscard]] Value* Find(const std::type_info& type) const { return _buckets[BucketOf(type)].value.get(); }

  Value& operator[](const std::type_info& type) {
    if (Value* value = Find(type)) return *value;
    if (++_size * 4 > _buckets.size()) Grow();
    return *(_buckets[BucketOf(type)] = {&type, std::make_unique<Value>()}).value;
  }

  /// Visits the values in no particular order. `visit` must not add any.
  template <class Visit>
  void ForEach(Visit visit) const {
    for (const Bucket& bucket : _buckets) {
      if (bucket.value) visit(*bucket.value);
    }
  }

 private:
  struct Bucket {
    const std::type_info* type = nullptr;
    std::unique_ptr<Value> value;
  };

  [[nodiscard]] std::size_t BucketOf(const std::type_info& type) const {
    std::size_t index = (reinterpret_cast<std::uintptr_t>(&type) >> 3) & _mask;
    while (_buckets[index].type != &type && _buckets[index].type) index = (index + 1) & _mask;
    return index;
  }

  void Grow() {
    _mask = _mask * 2 + 1;
    for (auto previous = std::exchange(_buckets, std::vector<Bucket>(_mask + 1)); Bucket & bucket : previous) {
      if (bucket.type) _buckets[BucketOf(*bucket.type)] = std::move(bucket);
    }
  }

  std::size_t _size = 0;
  std::size_t _mask = 15;
  std::vector<Bucket> _buckets{_mask + 1};
};

}  // namespace qf::cranwork
