/*
 * Creates, copies and edits sequences and collections, and describes their fields. The records
 * refer to each other only by id: an activator names a condition and a sequence, and a sequence
 * names its frames. Each edit by index goes through one range check, which throws before the list
 * is changed.
 */
#include "cranwork/story/sequence_data.h"

#include <algorithm>

#include "base/error.h"
#include "base/random.h"

namespace qf::cranwork {
namespace {

/// From 0 up to, and without, `count`.
std::ptrdiff_t CheckedIndex(int index, std::size_t count) {
  // With a count of 3, 0 to 2 pass, and -1 and 3 throw. With a count of 0, every index throws.
  if (index < 0 || static_cast<std::size_t>(index) >= count) throw Error("Plot Point index out of range");
  return index;
}

}  // namespace

std::string NewPlotPointId() { return Random().NewGuid(); }

void InsertId(std::vector<std::string>& ids, std::string id, int index) {
  // The end is a valid place to insert, hence one more than the size: a list of 2 takes 0, 1 or 2.
  ids.insert(ids.begin() + CheckedIndex(index, ids.size() + 1), std::move(id));
}

void DeleteId(std::vector<std::string>& ids, int index) { ids.erase(ids.begin() + CheckedIndex(index, ids.size())); }

std::shared_ptr<PlotPointSequenceData> PlotPointSequenceData::Create() {
  auto sequence = std::make_shared<PlotPointSequenceData>();
  sequence->_id = NewPlotPointId();
  return sequence;
}

std::shared_ptr<PlotPointSequenceData> PlotPointSequenceData::CopyOf(const PlotPointSequenceData& other) {
  auto sequence = Create();
  // Only ids are copied, so both sequences show the same frame records.
  sequence->_frameIds = other._frameIds;
  return sequence;
}

void PlotPointSequenceData::Describe(Fields& f) {
  IPlotPointData::Describe(f);
  f("_frameIds", _frameIds);
}

void PlotPointActivatorData::Describe(Fields& f) {
  f("_plotPointActivationConditionId", _plotPointActivationConditionId);
  f("_plotPointSequenceId", _plotPointSequenceId);
}

// `PlotPointManager` asks this to find the saved records that an ended sequence belongs in.
bool PlotPointSequenceCollectionData::Contains(std::string_view sequenceId) const {
  return std::ranges::find(_activators, sequenceId, &PlotPointActivatorData::_plotPointSequenceId) != _activators.end();
}

void PlotPointSequenceCollectionData::AddActivator(std::string conditionId, std::string sequenceId) {
  PlotPointActivatorData activator{std::move(conditionId), std::move(sequenceId)};
  // `sequenceId` has been moved from by now, so the search reads the id from the new activator.
  const auto same =
      std::ranges::find(_activators, activator._plotPointSequenceId, &PlotPointActivatorData::_plotPointSequenceId);
  if (same == _activators.end()) {
    _activators.push_back(std::move(activator));
  } else {
    *same = std::move(activator);
  }
}

void PlotPointSequenceCollectionData::SetActivatorData(std::string conditionId, std::string sequenceId, int index) {
  // Goes by place alone, and does not look for another activator of the same sequence as
  // `AddActivator` does.
  _activators[static_cast<std::size_t>(CheckedIndex(index, _activators.size()))] = {std::move(conditionId),
                                                                                    std::move(sequenceId)};
}

void PlotPointSequenceCollectionData::Describe(Fields& f) {
  IPlotPointData::Describe(f);
  f("_associatedStageId", _associatedStageId);
  f("_activators", _activators);
}

void PlotPointSequenceCollectionSavedData::Describe(Fields& f) {
  BaseSavedData::Describe(f);
  f("_completedSequenceIds", _completedSequenceIds);
}

}  // namespace qf::cranwork
