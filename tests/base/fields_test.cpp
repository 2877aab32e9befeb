/*
 * Checks that types described field by field survive the trip through JSON, and that bad input is
 * refused with a message that names the place. Trunk gathers the kinds of field under test, and
 * the fixture reads it with a registry that turns a "$type" name into a record. The last test
 * covers the limits of the JSON reader and writer themselves.
 */
#include "base/fields.h"

#include <gmock/gmock.h>

namespace qf {
namespace {

enum class Rarity { Common, Rare };
constexpr auto EnumNames(Rarity) {
  return std::to_array<EnumName<Rarity>>({{"Common", Rarity::Common}, {"Rare", Rarity::Rare}});
}

struct Prize : Record {};

struct Acorns : Prize {
  int count = 0;
  void Describe(Fields& f) override { f("count", count); }
};

// Registered but not a Prize, so its name is known and only its kind is wrong for the prizes list.
struct Stranger : Record {
  void Describe(Fields&) override {}
};

struct Trunk {
  std::int64_t openedAt = 0;
  double worth = 1;
  float odds = 0;
  Rarity rarity = Rarity::Common;
  std::optional<std::string> label;
  std::vector<std::shared_ptr<const Prize>> prizes;
  OrderedMap<std::string, bool> seen;

  // The order here is the order of the written keys, which the round trip compares as text.
  void Describe(Fields& f) {
    f("openedAt", openedAt);
    f("worth", worth);
    f("odds", odds);
    f("rarity", rarity);
    f("label", label);
    f("prizes", prizes);
    f("seen", seen);
  }
};

class FieldsTest : public testing::Test {
 protected:
  FieldsTest() { types.Add<Acorns, Stranger>(); }
  Trunk Read(std::string_view text, bool strict = false) {
    return FromJson<Trunk>(Json::Parse(text), {.types = &types, .strict = strict});
  }

  RecordRegistry types;
};

TEST_F(FieldsTest, WritesBackExactlyWhatWasRead) {
  // Each value catches a lossy path. 9007199254740993 is 2^53 + 1, which a double would round to
  // ...992. The float 0.1 must not come back widened as 0.10000000149011612, and "z" before "a"
  // shows that the map keeps its order.
  const std::string text = R"({"openedAt":9007199254740993,"worth":0.30000000000000004,"odds":0.1,"rarity":1,)"
                           R"("label":null,"prizes":[{"$type":"Acorns","count":3}],"seen":{"z":true,"a":false}})";
  EXPECT_EQ(ToJson(Read(text), {.types = &types}).Dump(), text);
}

TEST_F(FieldsTest, AbsentKeysKeepDefaultsAndUnknownOnesAreIgnored) {
  // The lower-case "rare" still finds Rare, and "colour" passes because this read is not strict.
  const Trunk trunk = Read(R"({"rarity":"rare","colour":1})");
  EXPECT_EQ(trunk.worth, 1);
  EXPECT_EQ(trunk.rarity, Rarity::Rare);
}

TEST_F(FieldsTest, ErrorsNameTheField) {
  // 3000000000 is above 2147483647, the largest 32-bit int. Its "$type" comes after "count", so
  // the type has to be found wherever it stands in the object.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"colour":1})", "colour: unknown field"},
      {R"({"worth":[]})", "worth: expected a number"},
      {R"({"rarity":"Mythic"})", "rarity: 'Mythic' is not a Rarity"},
      {R"({"prizes":[{"count":3000000000,"$type":"Acorns"}]})", "prizes[0].count: the number is out of range"},
      {R"({"prizes":[{"$type":"Shell"}]})", "prizes[0]: unknown type 'Shell'"},
      {R"({"prizes":[{"$type":"Stranger"}]})", "prizes[0]: 'Stranger' is not a Prize"},
      {R"({"prizes":[{}]})", R"(prizes[0]: a Prize needs a "$type")"},
  };
  for (const auto& c : cases) {
    EXPECT_THAT([&] { Read(c.first, true); }, testing::ThrowsMessage<JsonError>(testing::StrEq(c.second)));
  }
}

TEST(Json, RefusesWhatItCannotHold) {
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(Json::TryParse(nested(Json::kMaxDepth)));
  EXPECT_FALSE(Json::TryParse(nested(100'000)));
  // In turn: no value, an unclosed object, text after the value, and a number beyond the largest
  // double, about 1.8e308.
  for (const char* text : {"", "{", "{} x", "1e999"}) EXPECT_FALSE(Json::TryParse(text)) << text;
  // The library's reader takes a NUL byte for the end of the text.
  using namespace std::string_view_literals;
  // The sv suffix keeps the NUL inside the view's length, while a plain C string would end before
  // it and the first two would parse.
  for (const auto text : {"123\0"sv, "{}\0"sv, "[1]\0{\"x\":"sv}) {
    EXPECT_THAT([&] { (void)Json::Parse(text); },
                testing::ThrowsMessage<JsonError>(testing::StartsWith("Malformed JSON at byte")));
  }
  // JSON has no notation for infinity, so an exception is expected in place of text.
  EXPECT_THROW((void)Json(INFINITY).Dump(), JsonError);
}

}  // namespace
}  // namespace qf
