/*
 * Hands a bundle's records to a provider and announces them last, so that a listener who then
 * reads the provider finds them all.
 */
#include "cranwork/story/plot_point_database.h"

namespace qf::cranwork {

std::string PlotPointDatabase::associatedStageId() const {
  return _sequenceCollection ? _sequenceCollection->_associatedStageId : "";
}

void PlotPointDatabase::Load(PlotPointDataProvider& provider) const {
  const auto addAll = [&](const auto& records) {
    for (const auto& record : records) {
      // `AddData` reads the record's kind and id, so empty slots are passed over.
      if (record) provider.AddData(record);
    }
  };
  if (_sequenceCollection) provider.AddData(_sequenceCollection);
  addAll(_sequences);
  addAll(_activationConditions);
  addAll(_frames);
  addAll(_actions);
  provider.SendDataAddedEvent();
}

}  // namespace qf::cranwork
