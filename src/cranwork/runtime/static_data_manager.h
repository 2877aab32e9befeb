#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "base/ordered_map.h"
#include "cranwork/runtime/service.h"
#include "cranwork/runtime/static_data.h"
#include "cranwork/runtime/type_filter.h"
#include "cranwork/runtime/type_table.h"

namespace qf::cranwork {

class IEventManager;

/// The designers' records of the running content. A record is found under its class and under every base and
/// interface of it; within one type, an id means the first record added. Lists are in the order of adding.
/// A lookup that finds nothing warns and gives none.
class IStaticDataManager : public IService {
 public:
  /// Never warns.
  template <class T>
  [[nodiscard]] bool HasData(std::string_view id) const {
    return RecordsOf(Filter::Of<T>()).contains(id);
  }

  template <class T>
  [[nodiscard]] std::shared_ptr<T> GetData(std::string_view id) const {
    return std::static_pointer_cast<T>(Find(Filter::Of<T>(), id));
  }

  template <class T, std::predicate<const T&> Predicate>
  [[nodiscard]] std::vector<std::shared_ptr<T>> GetData(Predicate predicate) const {
    auto records = GetAllData<T>();
    if (records.empty()) return records;
    std::erase_if(records, [&](const auto& record) { return !predicate(*record); });
    if (records.empty()) WarnOfNoMatch(typeid(T));
    return records;
  }

  /// In the order asked, without the ids that have no record.
  template <class T>
  [[nodiscard]] std::vector<std::shared_ptr<T>> GetDataForIds(std::span<const std::string> ids) const {
    return MatchesAs<T>(FindEach(Filter::Of<T>(), ids));
  }

  template <class T>
  [[nodiscard]] std::vector<std::shared_ptr<T>> GetAllData() const {
    return MatchesAs<T>(RecordsOrWarn(Filter::Of<T>()).Values());
  }

  void AddData(std::shared_ptr<IStaticData> record) { AddDataCollection({std::move(record)}); }

  /// Skips empty slots, and sends one `StaticDataAddedEvent` for the rest.
  virtual void AddDataCollection(std::vector<std::shared_ptr<IStaticData>> records) = 0;

  template <class T>
  void AddDataCollection(const std::vector<std::shared_ptr<T>>& records) {
    AddDataCollection(std::vector<std::shared_ptr<IStaticData>>(records.begin(), records.end()));
  }

 protected:
  using Filter = TypeFilter<IStaticData>;
  using Records = OrderedMap<std::string, Filter::Match>;

  [[nodiscard]] virtual const Records& RecordsOf(Filter filter) const = 0;

 private:
  [[nodiscard]] const Records& RecordsOrWarn(Filter filter) const;
  [[nodiscard]] Filter::Match Find(Filter filter, std::string_view id) const;
  [[nodiscard]] std::vector<Filter::Match> FindEach(Filter filter, std::span<const std::string> ids) const;
  static void WarnOfNoMatch(const std::type_info& type);
};

/// Empties itself when the content is cleared.
class StaticDataManager : public IStaticDataManager {
 public:
  explicit StaticDataManager(IEventManager& eventManager) : _eventManager(eventManager) {}

  void Load() override;
  void Cleanup() override;

  using IStaticDataManager::AddDataCollection;
  void AddDataCollection(std::vector<std::shared_ptr<IStaticData>> records) override;

 protected:
  [[nodiscard]] const Records& RecordsOf(Filter filter) const override;

 private:
  /// The records of one type among the first `scanned`. It catches up when it is next asked for.
  struct View {
    Records records;
    std::size_t scanned = 0;
  };

  void Clear();

  IEventManager& _eventManager;
  std::vector<std::shared_ptr<IStaticData>> _records;
  mutable TypeTable<View> _views;
  Lifetime _lifetime;
};

}  // namespace qf::cranwork
