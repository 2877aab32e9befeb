#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "base/ordered_map.h"
#include "cranwork/story/activation_condition.h"
#include "cranwork/story/plot_point_action.h"
#include "cranwork/story/sequence_data.h"

// The editor's store: the story's records as they were read, the working copies that it edits, and the design
// assets that its dialogs choose from.
namespace qf::cranwork {

/// What a dialog offers: one record of the story, under a name.
class IPlotPointDataAsset {
 public:
  virtual ~IPlotPointDataAsset() = default;
  [[nodiscard]] virtual std::shared_ptr<IPlotPointData> plotPointData() const = 0;
  [[nodiscard]] virtual std::string name() const { return std::string(plotPointData()->id()); }
};

/// A sequence saved in the story's sources, in a file of its own.
struct IPlotPointSequenceDataAsset : IPlotPointDataAsset {
  static constexpr std::string_view kKind = "IPlotPointSequenceDataAsset";

  std::shared_ptr<PlotPointSequenceData> data;
  /// Below the story's folder.
  Path file;

  [[nodiscard]] std::shared_ptr<IPlotPointData> plotPointData() const override { return data; }
  [[nodiscard]] std::string id() const { return std::string(data->id()); }
};

/// An action that a frame may run.
struct IPlotPointActionDataAsset : IPlotPointDataAsset {
  static constexpr std::string_view kKind = "IPlotPointActionDataAsset";

  std::shared_ptr<IPlotPointActionData> data;
  std::string label;

  [[nodiscard]] std::shared_ptr<IPlotPointData> plotPointData() const override { return data; }
  [[nodiscard]] std::string name() const override { return label.empty() ? IPlotPointDataAsset::name() : label; }
};

struct IPlotPointActivationConditionDataAsset : IPlotPointDataAsset {
  static constexpr std::string_view kKind = "IPlotPointActivationConditionDataAsset";

  std::shared_ptr<IPlotPointActivationConditionData> data;

  [[nodiscard]] std::shared_ptr<IPlotPointData> plotPointData() const override { return data; }
};

/// Looks a record up in the working copies first, then in the records as they were read. `T` is a class with a
/// `kKind`; the copies are filed under the kind named at the call, not the record's own class.
class PlotPointEditorDataProvider final : public PlotPointDataProvider {
 public:
  using PlotPointDataProvider::PlotPointDataProvider;

  template <class T>
  void AddWorkingData(std::shared_ptr<IPlotPointData> data) {
    AddWorkingData(std::move(data), T::kKind);
  }
  /// Replaces one of the same id.
  void AddWorkingData(std::shared_ptr<IPlotPointData> data, std::string_view type);
  void ClearWorkingData() { _workingData.clear(); }

  template <class T>
  void AddAsset(std::shared_ptr<IPlotPointDataAsset> asset) {
    AddAsset(std::move(asset), T::kKind);
  }
  /// Keyed by the id of its record.
  void AddAsset(std::shared_ptr<IPlotPointDataAsset> asset, std::string_view type);

  /// Throws `PlotPointDataNotFoundException` "{type} with ID {id} could not be found".
  template <class T>
  [[nodiscard]] std::shared_ptr<T> GetAsset(std::string_view id) const {
    return std::dynamic_pointer_cast<T>(RequireAsset(T::kKind, id));
  }
  /// In the order asked; none for none asked.
  template <class T>
  [[nodiscard]] std::vector<std::shared_ptr<T>> GetAssets(std::span<const std::string> ids) const {
    std::vector<std::shared_ptr<T>> assets;
    if (ids.empty()) return assets;
    if (!_plotPointDataAssets.contains(T::kKind)) ThrowNoAssetOfKind(T::kKind);
    for (const std::string& id : ids) assets.push_back(GetAsset<T>(id));
    return assets;
  }
  template <class T>
  [[nodiscard]] std::vector<std::shared_ptr<T>> GetAllAssets() const {
    std::vector<std::shared_ptr<T>> assets;
    if (const auto kind = _plotPointDataAssets.find(T::kKind); kind != _plotPointDataAssets.end()) {
      for (const auto& [id, asset] : kind->second) assets.push_back(std::dynamic_pointer_cast<T>(asset));
    }
    return assets;
  }
  template <class T>
  bool RemoveAsset(std::string_view id) {
    return Remove(_plotPointDataAssets, T::kKind, id);
  }
  template <class T>
  bool RemoveAllAssets() {
    return _plotPointDataAssets.erase(T::kKind) > 0;
  }

  template <class T>
  bool RemoveWorkingData(std::string_view id) {
    return Remove(_workingData, T::kKind, id);
  }
  template <class T>
  bool RemoveAllWorkingData() {
    return _workingData.erase(T::kKind) > 0;
  }

  /// The working copies of the kind, then the records as read.
  template <class T>
  [[nodiscard]] std::vector<std::shared_ptr<T>> GetAllData() const {
    std::vector<std::shared_ptr<T>> records;
    if (const auto kind = _workingData.find(T::kKind); kind != _workingData.end()) {
      for (const auto& [id, record] : kind->second) records.push_back(std::static_pointer_cast<T>(record));
    }
    for (auto& record : GetAllBaseData<T>()) records.push_back(std::move(record));
    return records;
  }
  template <class T>
  [[nodiscard]] std::vector<std::shared_ptr<T>> GetAllBaseData() const {
    return PlotPointDataProvider::GetAllData<T>();
  }
  /// The records as read, without the working copies.
  template <class T>
  [[nodiscard]] std::shared_ptr<T> GetBaseData(std::string_view id) {
    const auto found = Find(T::kKind, id);
    if (!found) ThrowNotFound(T::kKind, id);
    return std::static_pointer_cast<T>(found);
  }

  /// The records as read, the working copies and the assets.
  void ClearAll();

 private:
  using Store = std::map<std::string, OrderedMap<std::string, std::shared_ptr<IPlotPointData>>, std::less<>>;
  using AssetStore = std::map<std::string, OrderedMap<std::string, std::shared_ptr<IPlotPointDataAsset>>, std::less<>>;

  [[nodiscard]] std::shared_ptr<IPlotPointData> Require(std::string_view kind, std::string_view id) override;
  [[nodiscard]] bool HasKind(std::string_view kind) const override;
  [[nodiscard]] std::shared_ptr<IPlotPointDataAsset> RequireAsset(std::string_view kind, std::string_view id) const;
  [[noreturn]] static void ThrowNotFound(std::string_view kind, std::string_view id);
  [[noreturn]] static void ThrowNoAssetOfKind(std::string_view kind);
  template <class Map>
  static bool Remove(Map& store, std::string_view kind, std::string_view id) {
    const auto found = store.find(kind);
    return found != store.end() && found->second.erase(std::string(id));
  }

  Store _workingData;
  AssetStore _plotPointDataAssets;
};

}  // namespace qf::cranwork
