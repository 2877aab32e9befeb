#pragma once

#include <memory>
#include <string>

#include "base/lifetime.h"
#include "cranwork/runtime/shared_from.h"

namespace qf::cranwork {

class IEntityCache;

/// A live piece of the game, made from one static record and always held by `shared_ptr`.
/// Interfaces that extend this one inherit it virtually.
class IEntityController : public std::enable_shared_from_this<IEntityController> {
 public:
  virtual ~IEntityController() = default;

  [[nodiscard]] virtual const std::string& staticDataId() const = 0;
  /// Its id in the cache, unique across all kinds of entity.
  [[nodiscard]] virtual const std::string& instanceId() const = 0;
  /// Leaves the entity inert. Whoever still holds it may read it.
  virtual void Cleanup(IEntityCache& entityCache) = 0;
};

/// The usual entity: the only one of its record, whose id it shares.
class EntityController : public virtual IEntityController {
 public:
  explicit EntityController(std::string id) : _id(std::move(id)) {}

  [[nodiscard]] const std::string& staticDataId() const override { return _id; }
  [[nodiscard]] const std::string& instanceId() const override { return _id; }
  /// Ends `_lifetime` and leaves the cache. That may destroy the entity, so an override calls this last.
  void Cleanup(IEntityCache& entityCache) override;

 private:
  std::string _id;

 protected:
  Lifetime _lifetime;
};

}  // namespace qf::cranwork
