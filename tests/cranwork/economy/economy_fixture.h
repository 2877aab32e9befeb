/*
 * Gives economy tests a context with a currency and modifier categories, and helpers that build
 * records and the entities made from them. Records go in first through Add and AddGenerator, which
 * return them for the test to fill in; loading then turns them into entities by id. Handlers
 * registered through On write into a shared list that tests compare with the expected order. Time
 * moves only when a test advances the clock.
 */
#pragma once

#include <gmock/gmock.h>

#include "cranwork/economy/boost.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/economy.h"
#include "cranwork/economy/generator.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/testing/dummy_context.h"
#include "support/log_capture.h"

namespace qf::cranwork {

/// While it exists, what the framework reports is collected instead of thrown.
struct Reports : LogCapture {
  // Declared before the registration, so that it is destroyed after it and stays valid for as long
  // as it is registered.
  ExceptionLogger logger;
  Subscription registration = CranworkLog::RegisterLogger(logger);
};

// Aims at one target by id, such as "mill_data"; the amounts are the modifier's steps, picked by
// its index.
inline ModifierData For(std::string target, std::string category, std::vector<double> amounts) {
  return {false, std::move(target), std::move(category), std::move(amounts)};
}

// Applies to every target of the category, so the target id stays empty.
inline ModifierData ForAll(std::string category, std::vector<double> amounts) {
  return {true, "", std::move(category), std::move(amounts)};
}

/// Has the currency "coins", and the multiplying categories "payout", "speed" and "cost" for generators.
class EconomyFixture : public testing::Test {
 protected:
  // The body runs after the members below are initialized, so the context and its services are
  // ready here. The coins come last because loading needs their record.
  EconomyFixture() {
    Add<GeneratorPayoutModifierCategoryData>("payout")._operation = "*";
    Add<GeneratorSpeedModifierCategoryData>("speed")._operation = "*";
    Add<GeneratorUnitCostModifierCategoryData>("cost")._operation = "*";
    Add<CurrencyData>("coins");
    coins = Load<Currency>("coins");
  }

  // Registers the record before the caller fills it in, so its fields must be set before an entity
  // is loaded from it. The reference relies on the data manager holding the record, since the
  // local pointer ends here.
  template <class Data>
  Data& Add(const std::string& id) {
    const auto data = std::make_shared<Data>();
    data->_id = id;
    context.Resolve<IStaticDataManager>().AddData(data);
    return *data;
  }

  template <class Entity>
  std::shared_ptr<Entity> Load(const std::string& id) {
    return context.Resolve<ILoaderService>().LoadEntity<Entity, IEntityData>(id);
  }

  /// Adds the records of a free generator that pays 100 in 2 s, and whose units cost 10, ramping by 1.15.
  /// Modifiers aim at it as "<id>_data", and its targets grant "<id>_reward_<amount>" where `rewarded`.
  GeneratorBalanceData& AddGenerator(const std::string& id, const std::vector<int>& targets = {},
                                     bool rewarded = false) {
    auto& entity = Add<GeneratorEntityData>(id);
    entity._generatorDataId = Add<GeneratorData>(id + "_data").id();
    // The id is stored in the entity's record and used for the new record in one step, so the two
    // cannot differ. The balance below is added the same way.
    auto& sequence = Add<GeneratorUnitTargetSequenceData>(entity._generatorUnitTargetSequenceId = id + "_targets");
    for (const int amount : targets) {
      auto& target = Add<GeneratorUnitTargetData>(Format("{0}_target_{1}", id, amount));
      target._generatorUnitAmount = amount;
      // Only the name of the reward is set here; a test that wants it granted adds the reward
      // under that name.
      if (rewarded) target._rewardId = Format("{0}_reward_{1}", id, amount);
      sequence._generatorUnitTargetIds.push_back(target.id());
    }

    auto& balance = Add<GeneratorBalanceData>(entity._generatorBalanceId = id + "_balance");
    // Everything is paid and charged in coins. The costs to buy and to automate keep their
    // defaults, and tests that need a price set one on the returned balance.
    balance._buyCurrencyId = balance._payoutCurrencyId = "coins";
    balance._automateCurrencyId = balance._generatorUnitCurrencyId = "coins";
    balance._basePayout = 100;
    balance._baseDurationInSeconds = 2;
    balance._baseGeneratorUnitCost = 10;
    balance._rampingCoefficient = 1.15;
    return balance;
  }

  // Loading alone does not make a generator usable: it must be initialized before it can be asked
  // or bought.
  std::shared_ptr<GeneratorEntity> Start(const std::string& id) {
    auto generator = Load<GeneratorEntity>(id);
    generator->Initialize();
    return generator;
  }

  // Buying may be refused without a throw, so a generator with a price needs the coins set first.
  std::shared_ptr<GeneratorEntity> StartBought(const std::string& id) {
    auto generator = Start(id);
    generator->Buy();
    return generator;
  }

  std::shared_ptr<Boost> ActiveBoost(const std::string& id, std::vector<ModifierData> modifiers) {
    // The record is filled before the boost is loaded from it.
    Add<BoostData>(id)._modifierDatas = std::move(modifiers);
    auto boost = Load<Boost>(id);
    boost->Activate();
    return boost;
  }

  /// It doubles every generator's payout.
  std::shared_ptr<TimedBoost> LoadTimedBoost(const std::string& id, Millis duration, Millis maxDuration) {
    auto& data = Add<TimedBoostData>(id);
    data._modifierDatas = {ForAll("payout", {2})};
    data._duration = duration;
    data._maxDuration = maxDuration;
    return Load<TimedBoost>(id);
  }

  // With an instance the handler hears only what is sent for it; without one it hears the event
  // for any.
  template <class Event, class Handler>
  void On(Handler handler, Instance instance = {}) {
    lifetime += events.Subscribe<Event>(std::move(handler), instance);
  }

  // Keeps the order in which the record writes its members, so tests fix both the names and their
  // order.
  static std::vector<std::string> KeysOf(const Record& record) {
    std::vector<std::string> keys;
    const Json json = ToJson(record);
    for (const auto& member : json.AsObject()) keys.push_back(member.first);
    return keys;
  }

  static std::vector<std::string> IdsOf(const auto& entities) {
    std::vector<std::string> ids;
    for (const auto& entity : entities) ids.push_back(entity->instanceId());
    return ids;
  }

  // Must come first: the references below are resolved from it while the fixture is built.
  DummyContext context;
  IEventManager& events = context.Resolve<IEventManager>();
  TestTimerService& clock = context.Resolve<TestTimerService>();
  CurrencyManager& currencies = context.Resolve<CurrencyManager>();
  Economy& economy = context.Resolve<Economy>();
  IEntityCache& cache = context.Resolve<IEntityCache>();
  std::shared_ptr<Currency> coins;
  /// What handlers have noted, in order.
  std::vector<std::string> heard;
  // Declared last and so destroyed first, which ends the handlers before the list that they write
  // to and the context are gone.
  Lifetime lifetime;
};

}  // namespace qf::cranwork
