/*
 * Checks how `AttributeRules` turns saved records into numbers: `Apply` tries one rule on one
 * record, while `Derive` runs the rules given by `Replace` and `Add` over a list of records.
 */
#include "game/save/attribute_rules.h"

#include <gmock/gmock.h>

#include "support/log_capture.h"

namespace qf::game {
namespace {

TEST(AttributeRules, PicksOneNumberOrNothing) {
  // `[0-9]+` finds `012` in `stage_012`, which is read as 12. Without a pattern the whole text has
  // to be a finite number, so `stage_012` and `inf` give nothing.
  const std::string record = R"({"_stage":"stage_012","_amount":1.5e30,"_slots":[{"n":4}],"_odd":"inf","_on":true})";
  const struct {
    const char* path;
    const char* pattern;
    std::optional<double> value;
  } cases[] = {
      {"._amount", "", 1.5e30}, {"._stage", "[0-9]+", 12}, {"$._slots[0].n", "", 4}, {"._slots[1].n", "", {}},
      {"._stage", "", {}},      {"._stage", "x", {}},      {"._stage", "[0-", {}},   {"._missing", "", {}},
      {"._odd", "", {}},        {"._on", "", {}},
  };
  const AttributeRules rules("device");
  for (const auto& [path, pattern, value] : cases) {
    const auto item = rules.Apply({.jsonPathExpression = path, .regex = pattern}, record);
    EXPECT_EQ(item ? std::optional(item->value) : std::nullopt, value) << path << " " << pattern;
  }
}

TEST(AttributeRules, UsesTheLastRuleOfARecordAndGoesOnAfterABadOne) {
  const LogCapture log;
  AttributeRules rules("device");
  // Rules 1 and 4 both read `good`, and the later one names the attribute. Rule 2 logs an error,
  // and rule 3 stays silent because its record is deleted.
  rules.Replace({{1, "overruled", ".n", "good"}, {2, "broken", ".n", "bad"}, {3, "gone", ".n", "deleted"}});
  rules.Add({4, "kept", ".n", "good"});

  const std::vector<veltrane::PersistenceItem> records{
      {"bad", "not json"}, {"deleted", "", true}, {"good", R"({"n":7})"}, {"other", "{}"}};
  const auto attributes = rules.Derive(records);
  ASSERT_EQ(attributes.size(), 1u);
  EXPECT_EQ(ToJson(attributes[0]), ToJson(veltrane::AttributeItem{"device", "kept", 7}));
  EXPECT_THAT(log.errors,
              testing::ElementsAre("Error when trying to get the broken attribute value in bad persistence!"));
}

}  // namespace
}  // namespace qf::game
