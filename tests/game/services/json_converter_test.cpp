/*
 * Checks that a polymorphic field is read through the registry of record types, and that the
 * object made from JSON also gets its injected members.
 */
#include <gtest/gtest.h>

#include "game/services/assets_fixture.h"

namespace qf::game {
namespace {

struct Lantern : Record {
  int glow = 0;
  void Describe(Fields& f) override { f("glow", glow); }
};

struct Shelf : Injectable {
  using Injectable::Injectable;
  void Describe(Fields& f) { f("item", item); }

  std::shared_ptr<Record> item;
  // Left out of Describe, so it stays out of the JSON and is filled by injection alone.
  Injected<CacheManager> cache{this};
};

TEST(JsonwellConverter, MakesOnlyRegisteredTypesAndInjectsTheResult) {
  AssetsApp game;
  const auto& converter = game.Get<JsonwellConverter>();
  const std::string text = R"({"item":{"$type":"Lantern","glow":3}})";
  EXPECT_THROW(std::ignore = converter.Deserialize<Shelf>(text), JsonError);

  // The converter obtained earlier sees this registration, so the same text now loads.
  game.records.AddAs<Lantern>("Lantern");
  const auto shelf = converter.Deserialize<Shelf>(text);
  EXPECT_EQ(converter.Serialize(*shelf), text);
  EXPECT_EQ(shelf->cache.get(), &game.Get<CacheManager>());
}

}  // namespace
}  // namespace qf::game
