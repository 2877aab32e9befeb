/*
 * Checks how boosts change what a generator pays and how long it takes, and how the modifier index
 * and timed boosts react to clean-up and passing time. The fixture starts two bought generators;
 * the tests activate boosts whose records aim at one generator or at both, then read payouts,
 * durations, events and reports. An unmodified payout is 100 and an unmodified duration works out
 * at 2000 ms, so the expected figures derive from those. Listeners and collectors are set up
 * before the boost they observe.
 */
#include "cranwork/economy/boost_events.h"
#include "cranwork/economy/economy_fixture.h"
#include "cranwork/economy/modifier_manager.h"

namespace qf::cranwork {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class ModifierTest : public EconomyFixture {
 protected:
  // The generators start here, before a test adds its listeners, so their own registration is not
  // among the events heard.
  ModifierTest() {
    AddGenerator("mill");
    AddGenerator("well");
    mill = StartBought("mill");
    well = StartBought("well");
  }

  void AddPayoutCategory(const std::string& id, const std::string& operation, int priority) {
    auto& category = Add<GeneratorPayoutModifierCategoryData>(id);
    category._operation = operation;
    category._priority = priority;
  }

  std::shared_ptr<GeneratorEntity> mill;
  std::shared_ptr<GeneratorEntity> well;
  // Member initializers run before the constructor body but after the base is built, so the
  // context already exists here.
  ModifierManager& modifiers = context.Resolve<ModifierManager>();
};

TEST_F(ModifierTest, CategoriesApplyByPriorityAndThenByIdAsInADictionary) {
  // Adding 5 before the doubling gives (100 + 5) * 2 = 210, after it 100 * 2 + 5 = 205. Priorities
  // -1 and 1 outrank the ids z and a. At 0 the id decides, ignoring case at first: Tip follows
  // payout, although an ordinal compare would put its capital T ahead.
  const struct {
    std::string id;
    int priority;
    double payout;
  } cases[] = {{"z", -1, 210}, {"a", 1, 205}, {"bonus", 0, 210}, {"Tip", 0, 205}, {"Payout", 0, 205}};
  for (const auto& [id, priority, payout] : cases) {
    AddPayoutCategory(id, "+", priority);
    const auto boost = ActiveBoost("boost_" + id, {ForAll("payout", {2}), ForAll(id, {5})});
    EXPECT_EQ(mill->payout(), payout) << id;
    // Left active, this boost would stack with the one of the next case.
    boost->Deactivate();
  }
  EXPECT_EQ(mill->payout(), 100);
}

TEST_F(ModifierTest, TakesOnlyTheRecordsAimedAtTheEntityOrAtAllOnceEach) {
  // The mill pays 100 * 2 * 5 = 1000 and the well 100 * 3 * 5 = 1500. The 20 is the amount of a
  // higher level and plays no part yet.
  const auto boost = ActiveBoost(
      "boost", {For("mill_data", "payout", {2, 20}), For("well_data", "payout", {3}), ForAll("payout", {5})});
  EXPECT_EQ(mill->payout(), 1000);
  EXPECT_EQ(well->payout(), 1500);

  const IModifier* const excluded[] = {boost.get()};
  EXPECT_EQ(economy.GetPayout(*mill, true, excluded), 100);
  double preview = 1;
  // Seven more levels lie past the two amounts given, so the last one holds: 1 * 20 * 5 = 100.
  modifiers.ApplyModifiers(ModifierKind::GeneratorPayout, *mill, preview, {}, /*additionalLevels=*/7);
  EXPECT_EQ(preview, 100);
}

TEST_F(ModifierTest, ABrokenRecordIsReportedAndTheRestApply) {
  Reports reports;
  AddPayoutCategory("odd", "x", 0);
  ActiveBoost("boost", {ForAll("unknown", {9}), For("", "payout", {9}), For("mill_data", "payout", {}),
                        For("mill_data", "odd", {9}), For("mill_data", "payout", {2})});
  EXPECT_EQ(mill->payout(), 200);
  // At equal priority odd sorts before payout, so its bad symbol is reported ahead of the missing
  // amount although its record comes later in the boost.
  EXPECT_THAT(reports.errors, ElementsAre(HasSubstr("'unknown'"), HasSubstr("empty modifiableId"),
                                          HasSubstr("Invalid symbol [x] found for the ModifierCategoryData odd."),
                                          HasSubstr("no amount")));
}

TEST_F(ModifierTest, DurationsRoundToEvenAndStayInRange) {
  LogCapture log;
  Add<GeneratorSpeedModifierCategoryData>("head_start")._operation = "+";
  // head_start takes seconds off: 2000 - 1.5 * 1000 = 500, while 20 leads to -18000, which is
  // raised to 1 ms. speed divides: 2000 / 800 = 2.5 and 2000 / 32 = 62.5 round to the even 2 and
  // 62, and a speed of 0 gives the largest value instead of overflowing.
  const std::pair<ModifierData, Millis> cases[] = {
      {ForAll("head_start", {1.5}), 500}, {ForAll("head_start", {20}), 1},   {ForAll("speed", {800}), 2},
      {ForAll("speed", {32}), 62},        {ForAll("speed", {0}), INT64_MAX},
  };
  for (const auto& [modifier, duration] : cases) {
    const auto boost = ActiveBoost(Format("boost_{0}", duration), {modifier});
    EXPECT_EQ(mill->duration(), duration);
    boost->Deactivate();
  }
  EXPECT_THAT(log.warnings, testing::Contains(HasSubstr("head_start is attempting to modify the speed: -18000")));
}

TEST_F(ModifierTest, TheIndexFollowsTheEntityCache) {
  On<ModifierRegisteredEvent>([&](const auto& e) { heard.push_back("+" + e.modifier()->modifierId()); });
  On<ModifierUnregisteredEvent>([&](const auto& e) { heard.push_back("-" + e.modifier()->modifierId()); });
  const auto boost = ActiveBoost("boost", {ForAll("payout", {2}), For("well_data", "speed", {2})});

  EXPECT_THAT(IdsOf(modifiers.GetAllModifiersOfType<Boost>()), ElementsAre("boost"));
  EXPECT_THAT(IdsOf(modifiers.GetModifiersAffectingModifiable("well_data")), ElementsAre("boost"));
  EXPECT_THAT(modifiers.GetModifiersAffectingModifiable("mill_data", ModifierKind::GeneratorSpeed), IsEmpty());
  EXPECT_THAT(IdsOf(modifiers.GetModifiablesAffectedByModifier("boost")), ElementsAre("mill", "well"));
  EXPECT_THAT(IdsOf(modifiers.GetModifiablesAffectedByModifier("boost", ModifierKind::GeneratorSpeed)),
              ElementsAre("well"));

  // Registering the same boost twice neither doubles the payout again nor sends a second event.
  context.Resolve<ModifierCache>().RegisterModifier(boost);
  EXPECT_EQ(economy.GetPayout(*mill, true), 200);

  well->Cleanup(cache);
  EXPECT_THAT(IdsOf(modifiers.GetModifiablesAffectedByModifier("boost")), ElementsAre("mill"));
  boost->Cleanup(cache);
  EXPECT_EQ(economy.GetPayout(*mill, true), 100);
  // The entry for the well shows that a generator is itself held as a modifier, so its clean-up is
  // announced too.
  EXPECT_THAT(heard, ElementsAre("+boost", "-well", "-boost"));
}

TEST_F(ModifierTest, ATimedBoostExtendsUpToItsMaximumAndEndsByItself) {
  On<ToggleBoostPlayerEvent>([&] { heard.push_back("plain"); });
  On<ToggleTimedBoostPlayerEvent>([&](const auto& e) { heard.push_back(e.active ? "on" : "off"); });
  const auto boost = LoadTimedBoost("boost", 60 * kSecond, 90 * kSecond);

  boost->Activate();
  clock.IncrementTime(20 * kSecond);
  boost->Activate();
  // 40 s are left when the second activation adds 60 s, and the sum of 100 s is cut to the maximum
  // of 90 s.
  EXPECT_EQ(boost->timeRemaining(), 90 * kSecond);
  clock.IncrementTime(90 * kSecond - 1);
  EXPECT_EQ(mill->payout(), 200);

  clock.IncrementTime(1);
  EXPECT_EQ(mill->payout(), 100);
  EXPECT_THAT(heard, ElementsAre("on", "on", "off"));
  // A boost that has run out leaves no saved record to resume from.
  EXPECT_EQ(dynamic_cast<DummySerializer&>(context.Resolve<ISerializer>()).Stored("boost"), nullptr);
}

TEST_F(ModifierTest, AFirstActivationIsNotCappedNorCutByTheNextAndALoadedBoostResumesItsTimer) {
  const auto boost = LoadTimedBoost("boost", kHour, kMinute);
  boost->Activate();
  boost->Cleanup(cache);
  EXPECT_FALSE(clock.IsSubscribed(*boost));

  const auto loaded = Load<TimedBoost>("boost");
  loaded->Initialize();
  // The clock has not moved since the activation, so the full hour remains, far above the maximum
  // of one minute.
  EXPECT_EQ(loaded->timeRemaining(), kHour);
  // Activating it again while it runs past its maximum takes nothing away.
  clock.IncrementTime(kMinute);
  loaded->Activate();
  EXPECT_EQ(loaded->timeRemaining(), kHour - kMinute);
  clock.IncrementTime(kHour - kMinute);
  EXPECT_EQ(loaded->timedBoostSavedData().timeCompleted(), 0);
}

}  // namespace
}  // namespace qf::cranwork
