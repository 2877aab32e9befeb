#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/random.h"
#include "cranwork/runtime/static_data_manager.h"

// The bases of the builders that testing/builders.h offers. No option checks its value.
namespace qf::cranwork {

using Ids = std::vector<std::string>;

/// Holds a `T` and fills it in. `Self` is the builder's own class, so that options chain.
template <class Self, class T>
class BuilderBase {
 protected:
  /// The body of an option.
  template <class Field, class Value>
  Self& Set(Field& field, Value&& value) {
    field = std::forward<Value>(value);
    return self();
  }

  Self& self() { return static_cast<Self&>(*this); }

  T _record;
};

/// Builds a value that records hold.
template <class Self, class T>
class DataBuilder : public BuilderBase<Self, T> {
 public:
  [[nodiscard]] T Build() const { return this->_record; }
  operator T() const { return Build(); }
};

/// Builds a static record, under a random id unless it is given one.
template <class Self, class T>
class StaticDataBuilder : public BuilderBase<Self, T> {
 public:
  StaticDataBuilder() { this->_record._id = _random.NewGuid(); }

  Self& WithId(std::string id) { return this->Set(this->_record._id, std::move(id)); }
  /// Every record built from now on is added to it.
  Self& WithStaticDataManager(IStaticDataManager& manager) { return this->Set(_staticDataManager, &manager); }

  /// A new record each time, all with the same id.
  std::shared_ptr<T> Build() {
    this->self().Complete();
    auto record = std::make_shared<T>(this->_record);
    if constexpr (requires { record->Validate(); }) record->Validate();
    if (_staticDataManager) _staticDataManager->AddData(record);
    return record;
  }

  operator std::shared_ptr<T>() { return Build(); }

  /// Supplies what the record needs and was not given. A builder that has something to supply hides this.
  void Complete() {}

 protected:
  Random _random;
  IStaticDataManager* _staticDataManager = nullptr;
};

}  // namespace qf::cranwork
