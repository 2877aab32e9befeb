#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "cranwork/runtime/entity_cache.h"
#include "cranwork/runtime/service.h"
#include "cranwork/runtime/static_data_manager.h"

namespace qf::cranwork {

/// Turns records of type `TData` into entities of type `T`, each once: an entity in the cache is handed out again.
class ILoaderService : public IService {
 public:
  /// Reports a `DataException` and gives none when there is no such record.
  template <class T, std::derived_from<IEntityData> TData>
  std::shared_ptr<T> LoadEntity(std::string_view dataId) {
    if (auto cached = entityCache().GetEntity<T>(dataId)) return cached;
    if (const auto data = staticData().GetData<TData>(dataId)) return CreateEntityAs<T>(*data);
    ReportMissingData(typeid(TData), dataId);
    return nullptr;
  }

  /// Leaves out the ids that have no record, and the records that do not make a `T`.
  template <class T, std::derived_from<IEntityData> TData>
  std::vector<std::shared_ptr<T>> LoadAllEntities(std::span<const std::string> dataIds) {
    return CreateEntities<T>(staticData().GetDataForIds<TData>(dataIds));
  }

  template <class T, std::derived_from<IEntityData> TData>
  std::vector<std::shared_ptr<T>> LoadAllEntitiesOfType() {
    return CreateEntities<T>(staticData().GetAllData<TData>());
  }

 protected:
  [[nodiscard]] virtual IEntityCache& entityCache() const = 0;
  [[nodiscard]] virtual IStaticDataManager& staticData() const = 0;
  [[nodiscard]] virtual std::shared_ptr<IEntityController> CreateEntity(const IEntityData& data) = 0;

 private:
  template <class T>
  std::shared_ptr<T> CreateEntityAs(const IEntityData& data) {
    auto entity = CreateEntity(data);
    auto typed = std::dynamic_pointer_cast<T>(entity);
    if (typed) entityCache().AddEntity(std::move(entity));
    return typed;
  }

  template <class T, class TData>
  std::vector<std::shared_ptr<T>> CreateEntities(const std::vector<std::shared_ptr<TData>>& records) {
    std::vector<std::shared_ptr<T>> entities;
    for (const auto& data : records) {
      auto entity = entityCache().GetEntity<T>(data->id());
      if (!entity) entity = CreateEntityAs<T>(*data);
      if (entity) entities.push_back(std::move(entity));
    }
    return entities;
  }

  static void ReportMissingData(const std::type_info& type, std::string_view dataId);
};

/// Empties the entity cache when the content is cleared.
class LoaderService final : public ILoaderService {
 public:
  explicit LoaderService(DependencyContainer& container) : _container(container) {}

  void Load() override;
  void Cleanup() override;

 private:
  [[nodiscard]] IEntityCache& entityCache() const override { return *_entityCache; }
  [[nodiscard]] IStaticDataManager& staticData() const override { return *_staticData; }
  [[nodiscard]] std::shared_ptr<IEntityController> CreateEntity(const IEntityData& data) override {
    return data.Create(_container);
  }

  DependencyContainer& _container;
  IStaticDataManager* _staticData = nullptr;
  IEntityCache* _entityCache = nullptr;
  Lifetime _lifetime;
};

}  // namespace qf::cranwork
