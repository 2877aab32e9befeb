/*
 * Resolves a record's tag ids into tag data once, when the filter is built, so that each match
 * only compares a currency's own tags with the stored list and flag.
 */
#include "cranwork/progression/tag_filter.h"

#include "cranwork/economy/currency.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/static_data_manager.h"

namespace qf::cranwork {

TagFilter::TagFilter(const TagConsumerData& data, const DependencyContainer& container)
    : _targetTagDatas(container.Resolve<IStaticDataManager>().GetDataForIds<TagData>(data._targetTagIds)),
      _targetAllTags(data._targetAll) {}

bool TagFilter::Matches(const Currency& currency) const {
  return TagService::ContainsTargetTags(currency.tagDatas(), _targetTagDatas, _targetAllTags);
}

}  // namespace qf::cranwork
