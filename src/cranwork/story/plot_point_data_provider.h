#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/ordered_map.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/static_data.h"

namespace qf::cranwork {

class IEventManager;

/// A record of the story. It belongs to no single content.
class IPlotPointData : public StaticData {
 public:
  /// The `kKind` of the class that it is filed under.
  [[nodiscard]] virtual std::string_view kind() const = 0;
};

/// Holds the story's records, by kind and id. `T` is always a class with a `kKind`.
class PlotPointDataProvider {
 public:
  explicit PlotPointDataProvider(IEventManager& eventManager) : _eventManager(eventManager) {}
  virtual ~PlotPointDataProvider() = default;

  /// Replaces a record of the same kind and id.
  void AddData(std::shared_ptr<IPlotPointData> record);
  /// For whoever fills the provider, once at the end.
  void SendDataAddedEvent();

  /// Throws `PlotPointDataNotFoundException`.
  template <class T>
  [[nodiscard]] std::shared_ptr<T> GetData(std::string_view id) {
    return std::static_pointer_cast<T>(Require(T::kKind, id));
  }

  /// In the order asked. Throws for the first one that is missing.
  template <class T>
  [[nodiscard]] std::vector<std::shared_ptr<T>> GetData(std::span<const std::string> ids) {
    if (!ids.empty() && !HasKind(T::kKind)) ThrowNoSuchKind(T::kKind);
    std::vector<std::shared_ptr<T>> records;
    for (const std::string& id : ids) records.push_back(GetData<T>(id));
    return records;
  }

  template <class T>
  [[nodiscard]] std::vector<std::shared_ptr<T>> GetAllData() const {
    std::vector<std::shared_ptr<T>> records;
    if (const auto kind = _plotPointData.find(T::kKind); kind != _plotPointData.end()) {
      for (const auto& [id, record] : kind->second) records.push_back(std::static_pointer_cast<T>(record));
    }
    return records;
  }

  /// These tell whether there was anything to remove.
  template <class T>
  bool RemoveData(std::string_view id) {
    const auto kind = _plotPointData.find(T::kKind);
    return kind != _plotPointData.end() && kind->second.erase(id);
  }

  template <class T>
  bool RemoveData(const T& record) {
    return RemoveData<T>(std::string(record.id()));
  }

  template <class T>
  bool RemoveAllData() {
    return _plotPointData.erase(T::kKind) > 0;
  }

  void Clear() { _plotPointData.clear(); }

 protected:
  [[nodiscard]] std::shared_ptr<IPlotPointData> Find(std::string_view kind, std::string_view id) const;
  /// A subclass may fill the store on demand here.
  [[nodiscard]] virtual std::shared_ptr<IPlotPointData> Require(std::string_view kind, std::string_view id);
  [[noreturn]] virtual void ThrowNoSuchKind(std::string_view kind) const;
  /// Whether a record of the kind may be found; a subclass with a store of its own answers for it too.
  [[nodiscard]] virtual bool HasKind(std::string_view kind) const { return _plotPointData.contains(kind); }

 private:
  IEventManager& _eventManager;
  std::map<std::string_view, OrderedMap<std::string, std::shared_ptr<IPlotPointData>>> _plotPointData;
};

}  // namespace qf::cranwork
