#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cranwork/runtime/entity_cache.h"
#include "cranwork/runtime/service.h"
#include "cranwork/runtime/static_data.h"

namespace qf::cranwork {

class IStaticDataManager;

/// Groups currencies for the rules that pick them by kind. Two tags match when their ids are exactly equal.
struct TagData : StaticData {};

/// A tag that also says what its currencies are worth, unless they say otherwise.
struct RarityData : TagData {
  double _defaultExchangeValue = 1;

  void Describe(Fields& f) override;
};

using Tags = std::vector<std::shared_ptr<TagData>>;
using TagIds = std::span<const std::string>;

/// A tag filter that another record holds.
struct TagConsumerData {
  std::vector<std::string> _targetTagIds;
  /// Whether a match needs every tag, or any one.
  bool _targetAll = false;

  void Describe(Fields& f);
};

class ITaggedEntity : public virtual IEntityController {
 public:
  [[nodiscard]] virtual const Tags& tagDatas() const = 0;
};

/// Answers questions about tag lists. Ids that name no tag are ignored, and asking for no tag matches nothing.
class TagService final : public IService {
 public:
  template <class T>
  using Entities = std::vector<std::shared_ptr<T>>;

  TagService(const IEntityCache& entityCache, const IStaticDataManager& staticData)
      : _entityCache(entityCache), _staticData(staticData) {}

  /// Reports a `TagNotFoundException` and gives none when there is no such tag.
  [[nodiscard]] std::shared_ptr<TagData> GetTag(std::string_view id) const;
  [[nodiscard]] Tags GetTags(TagIds ids) const;

  [[nodiscard]] static bool ContainsTag(const Tags& tags, std::string_view id);
  [[nodiscard]] static bool ContainsTargetTags(const Tags& tags, const Tags& targets, bool requireAll);
  [[nodiscard]] bool ContainsTargetTags(const Tags& tags, TagIds targets, bool requireAll) const;

  /// `targets` are records or ids.
  [[nodiscard]] bool ContainsAllTags(const Tags& tags, const auto& targets) const {
    return ContainsTargetTags(tags, targets, /*requireAll=*/true);
  }
  [[nodiscard]] bool ContainsAnyTags(const Tags& tags, const auto& targets) const {
    return ContainsTargetTags(tags, targets, /*requireAll=*/false);
  }

  /// Entities come in the cache's order, which seeded picks rely on.
  template <class T>
  [[nodiscard]] Entities<T> GetTaggedEntitiesWithTag(std::string_view id) const {
    return GetEntitiesMatched<T>([&](const Tags& tags) { return ContainsTag(tags, id); });
  }

  template <class T>
  [[nodiscard]] Entities<T> GetTaggedEntitiesWithTags(const Tags& targets, bool requireAll) const {
    return GetEntitiesMatched<T>([&](const Tags& tags) { return ContainsTargetTags(tags, targets, requireAll); });
  }

  /// No list at all when none of the ids names a tag.
  template <class T>
  [[nodiscard]] std::optional<Entities<T>> GetTaggedEntitiesWithTags(TagIds ids, bool requireAll) const {
    const Tags targets = GetTags(ids);
    if (targets.empty()) return std::nullopt;
    return GetTaggedEntitiesWithTags<T>(targets, requireAll);
  }

  template <class T>
  [[nodiscard]] auto GetTaggedEntitiesWithAllTags(const auto& targets) const {
    return GetTaggedEntitiesWithTags<T>(targets, /*requireAll=*/true);
  }

  template <class T>
  [[nodiscard]] auto GetTaggedEntitiesWithAnyTags(const auto& targets) const {
    return GetTaggedEntitiesWithTags<T>(targets, /*requireAll=*/false);
  }

 private:
  template <class T, class Predicate>
  [[nodiscard]] Entities<T> GetEntitiesMatched(Predicate matches) const {
    Entities<T> matched;
    for (const auto& entity : _entityCache.GetEntities<ITaggedEntity>()) {
      auto typed = std::dynamic_pointer_cast<T>(entity);
      if (typed && matches(entity->tagDatas())) matched.push_back(std::move(typed));
    }
    return matched;
  }

  const IEntityCache& _entityCache;
  const IStaticDataManager& _staticData;
};

}  // namespace qf::cranwork
