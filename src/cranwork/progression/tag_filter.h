#pragma once

#include "cranwork/economy/tags.h"

namespace qf::cranwork {

class Currency;
class DependencyContainer;

/// Tells the currencies that a record's tag filter lets through.
class TagFilter {
 public:
  TagFilter(const TagConsumerData& data, const DependencyContainer& container);

  /// The filter's tags that have a record. With none, nothing matches.
  [[nodiscard]] const Tags& targetTagDatas() const { return _targetTagDatas; }
  [[nodiscard]] bool targetAllTags() const { return _targetAllTags; }
  [[nodiscard]] bool Matches(const Currency& currency) const;

 private:
  Tags _targetTagDatas;
  bool _targetAllTags;
};

}  // namespace qf::cranwork
