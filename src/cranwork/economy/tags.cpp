/*
 * Looks up tag records by id and decides whether a list of tags meets a filter. Tags are compared
 * by id, not by pointer.
 */
#include "cranwork/economy/tags.h"

#include <algorithm>

#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/static_data_manager.h"

namespace qf::cranwork {

void RarityData::Describe(Fields& f) {
  TagData::Describe(f);
  f("_defaultExchangeValue", _defaultExchangeValue);
}

void TagConsumerData::Describe(Fields& f) {
  f("_targetTagIds", _targetTagIds);
  f("_targetAll", _targetAll);
}

std::shared_ptr<TagData> TagService::GetTag(std::string_view id) const {
  auto tag = _staticData.GetData<TagData>(id);
  if (!tag) CranworkLog::LogException(TagNotFoundException(Format("Tag id: {0} not found", id)));
  return tag;
}

Tags TagService::GetTags(TagIds ids) const { return _staticData.GetDataForIds<TagData>(ids); }

bool TagService::ContainsTag(const Tags& tags, std::string_view id) {
  return !id.empty() && std::any_of(tags.begin(), tags.end(), [&](const auto& tag) { return tag->id() == id; });
}

bool TagService::ContainsTargetTags(const Tags& tags, const Tags& targets, bool requireAll) {
  const auto contained = [&](const auto& target) { return ContainsTag(tags, target->id()); };
  if (!requireAll) return std::any_of(targets.begin(), targets.end(), contained);
  // `std::all_of` is true for an empty list, so the emptiness check is what keeps a filter without
  // tags from matching everything; `std::any_of` is already false there.
  return !targets.empty() && std::all_of(targets.begin(), targets.end(), contained);
}

// Unknown ids drop out before the test, so with `requireAll` a filter of one known and one unknown
// id is met by the known tag alone.
bool TagService::ContainsTargetTags(const Tags& tags, TagIds targets, bool requireAll) const {
  return ContainsTargetTags(tags, GetTags(targets), requireAll);
}

}  // namespace qf::cranwork
