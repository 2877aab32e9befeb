#pragma once

#include <gmock/gmock.h>

#include "cranwork/economy/currency_manager.h"
#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/user_events.h"
#include "cranwork/testing/builders.h"
#include "support/log_capture.h"

namespace qf::cranwork {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// A small world. "gold" and "gems" have the tag "money", and the cards "smith" and "miner" the tag "card"; a card
/// has three free levels. The generators "mine_1", "mine_2" (both of the type "mine") and "farm_1" are free, with
/// unit targets at 5 and 10; a unit pays 2 gold or 3 gems a second. The reward "gem" gives 1 gem.
class ProgressionFixture : public testing::Test {
 protected:
  ProgressionFixture() {
    for (const char* tag : {"money", "card"}) Add(A::TagData().WithId(tag));
    for (const char* id : {"gold", "gems"}) Add(A::CurrencyData().WithId(id).WithTagIds({"money"}));
    for (const char* id : {"smith", "miner"}) {
      Add(An::UpgradeableCurrencyData().WithId(id).WithTagIds({"card", id}).WithUpgradeLevelDatas({{}, {}, {}}));
    }
    Add(A::TagData().WithId("smith"));
    Add(A::CurrencyRewardData().WithId("gem").WithCurrencyId("gems").WithMinMax(1, 1));
    Add(A::GeneratorUnitTargetData().WithId("five").WithGeneratorUnitAmount(5));
    Add(A::GeneratorUnitTargetData().WithId("ten").WithGeneratorUnitAmount(10));
    AddGenerator("mine_1", "mine", {"gold", 2});
    AddGenerator("mine_2", "mine", {"gold", 2});
    AddGenerator("farm_1", "farm", {"gems", 3});
  }

  void TearDown() override { EXPECT_THAT(log.errors, IsEmpty()); }

  /// Gives the record's id.
  std::string Add(auto&& builder) { return builder.WithStaticDataManager(staticData).Build()->id(); }

  static StageDataBuilder AStage(const char* id) {
    return A::StageData().WithId(id).WithGeneratorEntityIds({"mine_1", "mine_2", "farm_1"});
  }

  void StartContent(const std::string& id) {
    events.Send<SetContentPlayerEvent>(id);
    content = loader.LoadEntity<Content, ContentData>(id);
    content->Initialize();
    BeginStage();
  }

  /// Plays a content of one stage, "stage".
  void StartStage(std::vector<GoalDataSequence> slots = {}, int goalsRequired = 0) {
    Add(AStage("stage").WithGoalDataSequence(goalsRequired, std::move(slots)));
    StartContent(Add(A::ContentData().WithId("main").WithStageIds({"stage"})));
  }

  /// Builds the current stage afresh from its saved state, as a restart does.
  void BeginStage() {
    content->EndStage();
    content->BeginStage(loader.LoadEntity<Stage, StageData>(content->currentStageId()));
  }

  Stage& stage() { return *content->currentStage(); }
  GeneratorEntity& generator(const char* id) { return *stage().GetGenerator(id); }
  double Amount(const char* id) { return currencies.GetCurrencyAmount(id); }
  void Gain(const char* id, double amount) { currencies.AddCurrencyAmount(id, amount); }
  /// What has been reported since the last call. A test fails if it leaves any.
  std::vector<std::string> TakeReports() { return std::exchange(log.errors, {}); }

  /// Buys the generator if need be, and brings it to `units`.
  GeneratorEntity& Grow(const char* id, int units) {
    GeneratorEntity& grown = generator(id);
    grown.Buy();
    const int missing = units - grown.generatorEntitySavedData().generatorUnit();
    if (missing > 0) grown.IncrementGeneratorUnit(missing);
    return grown;
  }

  /// The record's own part of its file.
  static std::string OwnFields(ISavedData& record) {
    const std::string text = ToJson(record).Dump();
    return "{" + text.substr(text.find(',', text.find("_timeModified")) + 1);
  }

  DummyContext context;
  IStaticDataManager& staticData = context.Resolve<IStaticDataManager>();
  IEventManager& events = context.Resolve<IEventManager>();
  ILoaderService& loader = context.Resolve<ILoaderService>();
  CurrencyManager& currencies = context.Resolve<CurrencyManager>();
  TestTimerService& clock = context.Resolve<TestTimerService>();
  std::shared_ptr<Content> content;
  LogCapture log;
  Lifetime lifetime;

 private:
  void AddGenerator(const char* id, const char* type, const CurrencyAmount& payout) {
    Add(A::GeneratorEntityData()
            .WithId(id)
            .WithGeneratorData(A::GeneratorData().WithId(type))
            .WithGeneratorUnitTargetSequenceData(
                A::GeneratorUnitTargetSequenceData().WithGeneratorUnitTargetIds({"five", "ten"}))
            .WithGeneratorBalanceData(A::GeneratorBalanceData()
                                          .WithCostToBuy("gold", 0)
                                          .WithCostToAutomate("gold", 0)
                                          .WithGeneratorUnitCost("gold", 0)
                                          .WithPayout(payout.currencyId, payout.currencyAmount)
                                          .WithDurationInSeconds(1)));
  }

  ExceptionLogger _logger;
  Subscription _logging = CranworkLog::RegisterLogger(_logger);
};

}  // namespace qf::cranwork
