/*
 * Files records under their kind and then their id. `GetData` goes through `Require`, which a
 * subclass may replace, while `Find` looks only in this store and gives null when the kind or the
 * id is missing.
 */
#include "cranwork/story/plot_point_data_provider.h"

#include "base/format.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/story/story_events.h"

namespace qf::cranwork {

void PlotPointDataProvider::AddData(std::shared_ptr<IPlotPointData> record) {
  // The map keeps the kind as a view, so the text behind it must outlive the entry, as a `kKind`
  // constant does.
  auto& slot = _plotPointData[record->kind()][record->id()];
  slot = std::move(record);
}

void PlotPointDataProvider::SendDataAddedEvent() { _eventManager.Send<PlotPointDataAddedEvent>(); }

std::shared_ptr<IPlotPointData> PlotPointDataProvider::Find(std::string_view kind, std::string_view id) const {
  const auto records = _plotPointData.find(kind);
  const auto* record = records == _plotPointData.end() ? nullptr : records->second.Find(id);
  return record ? *record : nullptr;
}

std::shared_ptr<IPlotPointData> PlotPointDataProvider::Require(std::string_view kind, std::string_view id) {
  if (auto record = Find(kind, id)) return record;
  throw PlotPointDataNotFoundException(Format("{0} with ID {1} could not be found", kind, id));
}

void PlotPointDataProvider::ThrowNoSuchKind(std::string_view kind) const {
  throw PlotPointDataNotFoundException(Format("No Plot Point Data of type {0} could be found", kind));
}

}  // namespace qf::cranwork
