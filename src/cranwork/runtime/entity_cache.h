#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/text.h"
#include "cranwork/runtime/entity.h"
#include "cranwork/runtime/slot_map.h"
#include "cranwork/runtime/type_filter.h"
#include "cranwork/runtime/type_table.h"

namespace qf::cranwork {

class IEventManager;

/// The live entities. Each is found under its class and under every base and interface of it. Lists are in the
/// order of adding, in which an addition takes the place of the last one removed.
class IEntityCache {
 public:
  virtual ~IEntityCache() = default;

  [[nodiscard]] virtual std::size_t size() const = 0;

  /// None when no entity has that id, or it is not a `T`.
  template <class T>
  [[nodiscard]] std::shared_ptr<T> GetEntity(std::string_view instanceId) const {
    return std::static_pointer_cast<T>(Find(Filter::Of<T>(), instanceId));
  }

  template <class T>
  [[nodiscard]] std::vector<std::shared_ptr<T>> GetEntities() const {
    return MatchesAs<T>(FindAll(Filter::Of<T>()));
  }

  template <class T>
  [[nodiscard]] std::vector<std::shared_ptr<T>> GetEntitiesByDataId(std::string_view staticDataId) const {
    return MatchesAs<T>(FindByDataId(Filter::Of<T>(), staticDataId));
  }

  /// Sends `EntityAddedEvent`. When the id is taken it warns, replaces that entity silently and answers false.
  virtual bool AddEntity(std::shared_ptr<IEntityController> entity) = 0;
  /// Removes whichever entity has this one's id, and sends `EntityRemovedEvent`. False when there is none.
  virtual bool RemoveEntity(IEntityController& entity) = 0;
  /// Tells nobody.
  virtual void Clear() = 0;

 protected:
  using Filter = TypeFilter<IEntityController>;

  [[nodiscard]] virtual Filter::Match Find(Filter filter, std::string_view instanceId) const = 0;
  [[nodiscard]] virtual std::vector<Filter::Match> FindAll(Filter filter) const = 0;
  [[nodiscard]] virtual std::vector<Filter::Match> FindByDataId(Filter filter, std::string_view dataId) const = 0;
};

class EntityCache final : public IEntityCache {
 public:
  explicit EntityCache(IEventManager& eventManager) : _eventManager(eventManager) {}

  [[nodiscard]] std::size_t size() const override { return _entities.size(); }
  bool AddEntity(std::shared_ptr<IEntityController> entity) override;
  bool RemoveEntity(IEntityController& entity) override;
  void Clear() override;

 private:
  struct Entry {
    std::shared_ptr<IEntityController> entity;
    std::uint64_t serial = 0;
  };

  /// The entities of one type. It is built when the type is first asked for, and kept up to date from then on.
  struct TypeIndex {
    Filter filter{};
    SlotMap<std::string, Filter::Match, TextHash> entities;

    void Update(const std::shared_ptr<IEntityController>& entity);
  };

  template <class Value>
  using ById = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

  [[nodiscard]] Filter::Match Find(Filter filter, std::string_view instanceId) const override;
  [[nodiscard]] std::vector<Filter::Match> FindAll(Filter filter) const override;
  [[nodiscard]] std::vector<Filter::Match> FindByDataId(Filter filter, std::string_view dataId) const override;
  [[nodiscard]] const TypeIndex& IndexOf(Filter filter) const;

  IEventManager& _eventManager;
  ById<Entry> _entities;
  ById<SlotMap<std::string, std::string>> _dataIndexes;
  mutable TypeTable<TypeIndex> _typeIndexes;
  std::uint64_t _added = 0;
};

}  // namespace qf::cranwork
