/*
 * Files working copies and assets by kind and then by id, and overrides the base provider's
 * lookups so that a working copy hides the record of the same id. A record without a copy is still
 * found in the base, while an asset has no such fallback and its absence throws.
 */
#include "cranwork/tools/editor/editor_data_provider.h"

#include "base/format.h"

namespace qf::cranwork {

void PlotPointEditorDataProvider::AddWorkingData(std::shared_ptr<IPlotPointData> data, std::string_view type) {
  // The slot is found before `data` is moved, since its key is read from the record.
  auto& slot = _workingData[std::string(type)][std::string(data->id())];
  slot = std::move(data);
}

void PlotPointEditorDataProvider::AddAsset(std::shared_ptr<IPlotPointDataAsset> asset, std::string_view type) {
  auto& slot = _plotPointDataAssets[std::string(type)][std::string(asset->plotPointData()->id())];
  slot = std::move(asset);
}

void PlotPointEditorDataProvider::ClearAll() {
  Clear();
  _workingData.clear();
  _plotPointDataAssets.clear();
}

std::shared_ptr<IPlotPointData> PlotPointEditorDataProvider::Require(std::string_view kind, std::string_view id) {
  // A kind may have copies of some ids only, so a miss at either level goes on to the base.
  if (const auto working = _workingData.find(kind); working != _workingData.end()) {
    if (const auto* record = working->second.Find(id)) return *record;
  }
  return PlotPointDataProvider::Require(kind, id);
}

bool PlotPointEditorDataProvider::HasKind(std::string_view kind) const {
  return _workingData.contains(kind) || PlotPointDataProvider::HasKind(kind);
}

std::shared_ptr<IPlotPointDataAsset> PlotPointEditorDataProvider::RequireAsset(std::string_view kind,
                                                                               std::string_view id) const {
  if (const auto assets = _plotPointDataAssets.find(kind); assets != _plotPointDataAssets.end()) {
    if (const auto* asset = assets->second.Find(id)) return *asset;
  }
  // Reached both when the kind is unknown and when the id is.
  ThrowNotFound(kind, id);
}

void PlotPointEditorDataProvider::ThrowNotFound(std::string_view kind, std::string_view id) {
  throw PlotPointDataNotFoundException(Format("{0} with ID {1} could not be found", kind, id));
}

void PlotPointEditorDataProvider::ThrowNoAssetOfKind(std::string_view kind) {
  throw PlotPointDataNotFoundException(Format("No Plot Point Data Asset of type {0} could be found", kind));
}

}  // namespace qf::cranwork
