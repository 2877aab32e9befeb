#include "game/app/json_loader.h"

#include <algorithm>
#include <array>

#include "base/format.h"
#include "cranwork/economy/boost.h"
#include "cranwork/economy/collector.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/trade.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/event_settings.h"
#include "cranwork/progression/goal.h"
#include "cranwork/progression/milestone.h"
#include "cranwork/progression/stage.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/runtime/static_data_manager.h"
#include "cranwork/story/activation_condition.h"
#include "game/live_events/leaderboard_manager.h"
#include "game/model/ascension.h"
#include "game/model/content_resources.h"
#include "game/model/piggy_bank_data.h"
#include "game/social/cool_kids_list.h"
#include "game/store/purchase_service.h"
#include "game/store/special_offer.h"
#include "game/store/store_data.h"
#include "game/store/trade_manager.h"
#include "game/story/story_data.h"
#include "game/tutorials/tutorial_data.h"

namespace qf::game {
namespace {

struct Kind {
  enum Role {
    Static,
    /// Static data, some of which belongs under a narrower kind.
    General,
    Story,
  };

  std::string_view name;
  /// Without it the game has no such records, and the member is skipped.
  bool (*holds)(const Record&) = nullptr;
  Role role = Static;
};

template <class T>
bool Is(const Record& record) {
  return dynamic_cast<const T*>(&record) != nullptr;
}

/// In the order of adding, on which the order of entities, and so every seeded draw, depends.
constexpr auto kKinds = std::to_array<Kind>({
    {"IContentData", Is<cranwork::ContentData>},
    {"IRarityData", Is<cranwork::RarityData>},
    {"ITagData", Is<cranwork::TagData>, Kind::General},
    {"ITradeData", Is<cranwork::TradeData>},
    {"IExchangeRateData", Is<cranwork::ExchangeRateData>},
    {"IGeneratorEntityData", Is<cranwork::GeneratorEntityData>},
    {"ICollectorEntityData", Is<cranwork::CollectorEntityData>},
    {"IStageData", Is<cranwork::StageData>},
    {"IModifierCategoryData", Is<cranwork::ModifierCategoryData>},
    {"IGeneratorData", Is<cranwork::GeneratorData>},
    {"IGeneratorBalanceData", Is<cranwork::GeneratorBalanceData>},
    {"ICollectorData", Is<cranwork::CollectorData>},
    {"ICollectorBalanceData", Is<cranwork::CollectorBalanceData>},
    {"ICharacterData", Is<cranwork::CharacterData>},
    {"ICurrencyData", Is<cranwork::CurrencyData>, Kind::General},
    {"IUpgradeableCurrencyData", Is<cranwork::UpgradeableCurrencyData>},
    {"IGeneratorUnitTargetSequenceData", Is<cranwork::GeneratorUnitTargetSequenceData>},
    {"IGeneratorUnitTargetData", Is<cranwork::GeneratorUnitTargetData>},
    {"IRewardData", Is<cranwork::RewardData>, Kind::General},
    {"ITimedRewardData", Is<cranwork::TimerTrunkData>},
    {"IGoalData", Is<cranwork::GoalData>},
    {"OrvikAscensionRewardData", Is<OrvikAscensionRewardData>},
    {"IBoostData", Is<cranwork::BoostData>},
    {"ITutorialData", Is<TutorialData>},
    {"IStoreData", Is<StoreData>},
    {"IIAPProductData", Is<IAPProductData>},
    {"IEventSettingsData", Is<cranwork::EventSettingsData>},
    {"IMilestoneData", Is<cranwork::MilestoneData>},
    {"IOrvikPlotPointStageData", Is<OrvikPlotPointStageData>},
    {"ISpecialOfferData", Is<SpecialOfferData>},
    {"ICoolKidsListData", Is<CoolKidsListData>},
    {"IContentResourcesData", Is<ContentResourcesData>},
    {"ILeaderboardRewardsData", Is<LeaderboardRewardsData>},
    {"IPiggyBankData", Is<IPiggyBankData>},
    {"IPlotPointSequenceCollectionData", Is<cranwork::PlotPointSequenceCollectionData>, Kind::Story},
    {"IPlotPointActivationConditionData", Is<cranwork::IPlotPointActivationConditionData>, Kind::Story},
    {"IDummyTradeManagerData", Is<DummyTradeManagerData>},
});

template <class T>
std::vector<std::shared_ptr<T>> ReadRecords(const Json& list, const Kind& kind, const RecordRegistry& types) {
  try {
    auto records = FromJson<std::vector<std::shared_ptr<T>>>(list, {.types = &types});
    std::erase(records, nullptr);
    for (const auto& record : records) {
      const Record& read = *record;
      if (!kind.holds(read)) throw JsonError(Format("'{0}' does not belong here", TypeName(typeid(read))));
    }
    return records;
  } catch (const JsonError&) {
    FieldError::RethrowInside(kind.name);
  }
}

}  // namespace

void LoadGameDataJson(std::string_view text, const RecordRegistry& types, cranwork::IStaticDataManager& staticData,
                      const AddStoryData& addStoryData) {
  const Json file = Json::Parse(text);
  if (!file.isObject()) throw JsonError("a game-data file is one object");
  for (const Kind& kind : kKinds) {
    const Json* list = file.Find(kind.name);
    if (!list || !kind.holds) continue;
    if (kind.role != Kind::Story) {
      staticData.AddDataCollection(ReadRecords<cranwork::IStaticData>(*list, kind, types));
    } else if (addStoryData) {
      for (auto& record : ReadRecords<cranwork::IPlotPointData>(*list, kind, types)) addStoryData(std::move(record));
    }
  }
}

std::optional<std::string_view> GameDataKindOf(const Record& record) {
  std::optional<std::string_view> general;
  for (const Kind& kind : kKinds) {
    if (!kind.holds || !kind.holds(record)) continue;
    if (kind.role != Kind::General) return kind.name;
    general = kind.name;
  }
  return general;
}

bool IsOfGameDataKind(const Record& record, std::string_view kind) {
  const auto* found = std::ranges::find(kKinds, kind, &Kind::name);
  return found != kKinds.end() && found->holds && found->holds(record);
}

}  // namespace qf::game
