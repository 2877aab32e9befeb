#pragma once

#include <memory>
#include <string>

#include "base/fields.h"
#include "cranwork/runtime/shared_from.h"

namespace qf::cranwork {

class DependencyContainer;
class IEntityController;
class ISavedData;

/// A designers' record, always held by `shared_ptr`. Interfaces that extend this one inherit it virtually.
class IStaticData : public Record, public std::enable_shared_from_this<IStaticData> {
 public:
  /// Unique among the records of one type.
  [[nodiscard]] virtual const std::string& id() const = 0;
  /// Whether its entity's saved record is filed for each content apart.
  [[nodiscard]] virtual bool isContentSpecific() const = 0;
};

/// A record from which the loader makes an entity.
class IEntityData : public virtual IStaticData {
 public:
  [[nodiscard]] virtual std::shared_ptr<IEntityController> Create(DependencyContainer& container) const = 0;
};

/// A record whose entity has a saved record.
class ISavedDataProvider : public virtual IStaticData {
 public:
  /// A fresh saved record, which the saved-data manager then loads.
  [[nodiscard]] virtual std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                                    DependencyContainer& container) const = 0;
};

/// The two fields that every record has.
class StaticData : public virtual IStaticData {
 public:
  [[nodiscard]] const std::string& id() const override { return _id; }
  [[nodiscard]] bool isContentSpecific() const override { return _isContentSpecific; }

  /// Lists the id alone: a kind of record whose `_isContentSpecific` is authored lists that itself.
  void Describe(Fields& f) override { f("_id", _id); }

  std::string _id;
  bool _isContentSpecific = false;
};

}  // namespace qf::cranwork
