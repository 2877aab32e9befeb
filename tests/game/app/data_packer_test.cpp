/*
 * Tests the making of game data in two layers. The first expands forms held in memory and compares
 * the JSON text, or the message of the Error thrown. The second writes a small content tree to a
 * temporary folder and runs PackData over it, then opens the archives it made or matches the
 * faults it returned as a list of strings, which is empty on success.
 */
#include "game/app/pack/data_packer.h"

#include <gmock/gmock.h>

#include "base/format.h"
#include "engine/assets/zip_archive.h"
#include "game/app/pack/data_forms.h"
#include "game/app/pack/output_folder.h"
#include "support/temp_folder.h"

namespace qf::game {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// In pair, a has no default and must be given, while b falls back to twice a. The form loop uses
// itself, so its expansion can only end in an error.
DataForms SomeForms() {
  DataForms forms;
  forms.Define(Json::Parse(R"json({
    "base": 3,
    "pair": {"a": null, "b": "{a * 2}", "$gives": {"a": "{a}", "b": "{b}"}},
    "twice": {"what": null, "$gives": ["{what}", "{what}"]},
    "loop": {"$gives": {"$use": "loop"}}
  })json"));
  return forms;
}

TEST(DataForms, Expands) {
  // A string that is one whole expression keeps the type of its value, so {base * 2^3} is the
  // number 3 * 8 = 24, while x{base} is text. A list made inside a list is spliced into it, not
  // nested. A count runs from 1, so $each 3 with i > 1 leaves 2 and 3.
  const std::pair<const char*, const char*> cases[] = {
      {R"(["{base}", "x{base}", "{base * 2^3}", "// note"])", R"([3,"x3",24])"},
      {R"([{"$use": "pair", "a": 2, "_extra": "{base}"}])", R"([{"a":2,"b":4,"_extra":3}])"},
      {R"([0, {"$use": "twice", "what": {"$use": "pair", "a": 1}}])", R"([0,{"a":1,"b":2},{"a":1,"b":2}])"},
      {R"([{"$use": "pair", "$as": "a", "$each": [5, 6]}])", R"([{"a":5,"b":10},{"a":6,"b":12}])"},
      {R"({"list": {"$each": 3, "$if": "{i > 1}", "$do": "{i}"}})", R"({"list":[2,3]})"},
      {R"({"list": {"$each": [["01", 7]], "$as": "id n", "$do": ["{id}", "{n}"]}})", R"({"list":["01",7]})"},
  };
  for (const auto& [source, expanded] : cases) EXPECT_EQ(SomeForms().Expand(Json::Parse(source)).Dump(), expanded);
}

TEST(DataForms, NamesTheFault) {
  // Rows are counted from 1, and the row [1] has one value for two names. The plain c is refused,
  // where the underscored _extra above is passed through.
  const std::pair<const char*, const char*> cases[] = {
      {R"("{nothing}")", "unknown name 'nothing'"},
      {R"({"$use": "pair"})", "pair: 'a' is missing"},
      {R"({"$use": "pair", "a": 1, "c": 1})", "unknown parameter 'c'"},
      {R"({"$each": [[1]], "$as": "a b"})", "row 1 should be: a, b"},
      {R"({"$use": "loop"})", "without end"},
  };
  for (const auto& fault : cases) {
    EXPECT_THAT([&] { (void)SomeForms().Expand(Json::Parse(fault.first)); },
                testing::ThrowsMessage<Error>(HasSubstr(fault.second)));
  }
}

// The folder must be declared before cdn, whose initialiser takes its path; it also outlives cdn,
// since members are destroyed in reverse order.
struct Packing {
  TempFolder folder;
  OutputFolder cdn{folder.path() / "cdn"};

  std::vector<std::string> Pack(std::map<std::string, std::string> files) {
    // A map's insert leaves a key that is already there, so a file that a test gives under one of
    // these names takes the place of the default. The defaults hold no fault of their own, so a
    // reported one comes from the test's file.
    files.insert({
        {"text/a.json", R"({"stage.one.name": "One", "stage.one.description": "The first"})"},
        {"story/approved_actors.json", "{}"},
        {"data/main_game/content.json", R"([{"$type": "ContentData", "_id": "main_game", "_stageIds": ["one"]}])"},
        {"data/main_game/stages/one.json", R"([{"$type": "OrvikStageData", "_id": "one", "_goalDataSequences": [
          {"_goalIds": [{"$type": "UpgradeAnyCurrencyGoalData", "_id": "goal", "_amount": 1}]}]}])"},
    });
    for (const auto& [name, text] : files) WriteFileAtomically(folder.path() / "content" / name, text, Flush::No);
    return PackData(folder.path() / "content", folder.path() / "assets", cdn, folder.path() / "work");
  }

  Json Packed(const std::string& archive, std::string_view file) const {
    return Json::Parse(ZipArchive::Open(cdn.PathOf("dev/1.0/" + archive)).Read(file).value());
  }
};

TEST(DataPacker, LiftsRecordsOutAndFilesThemByKindAndStage) {
  Packing packing;
  ASSERT_THAT(packing.Pack({{"text/b.json", R"({"b": "B"})"}, {"text/French/a.json", R"({"b": "Bé"})"}}), IsEmpty());

  const Json stage = packing.Packed("game_data/main_game.zip", "main_game.json")["IStageData"].AsArray().at(0);
  // The goal was written inside the stage. The stage keeps only its id, and the record itself goes
  // to the stage's own file, one.json.
  EXPECT_EQ(stage["_goalDataSequences"].Dump(), R"([{"_goalIds":["goal"]}])");
  EXPECT_EQ(packing.Packed("game_data/main_game.zip", "one.json")["IGoalData"].AsArray().size(), 1u);
  EXPECT_EQ(packing.Packed("localization.zip", "english.json").AsObject().size(), 3u);
  EXPECT_EQ(packing.Packed("localization.zip", "french.json")["b"], "Bé");
}

TEST(DataPacker, ReportsEachFaultWithItsFile) {
  struct Case {
    std::string file, text, cause;
  };
  const std::string more = "data/main_game/more.json";
  // The id 'one' is found but belongs to a stage, so it is refused for its kind, while 'goal',
  // though written inside that stage, counts as missing for a record in more.json.
  const Case cases[] = {
      {more, R"([{"$type": "Nothing", "_id": "x"}])", "x: unknown type 'Nothing'"},
      {more, R"([{"$type": "CurrencyData", "_id": "x", "_colour": 1}])", "_colour: unknown field"},
      {more, R"([{"$type": "CurrencyData", "_id": "x"}, {"$type": "CurrencyData", "_id": "x"}])", "the id is taken"},
      {more, R"([{"$type": "CurrencyData", "_id": "Big"}])", "lower-case"},
      {more, R"([{"$type": "CurrencyData", "_id": "x", "_tagIds": ["y"]}])", "'y', which does not exist"},
      {more, R"([{"$type": "CurrencyData", "_id": "x", "_rarityId": "one"}])", "which is no IRarityData"},
      {more, R"([{"$type": "GeneratorUnitTargetData", "_id": "x", "_rewardId": "goal"}])", "which does not exist"},
      {more, R"([{"$type": "TagData", "_id": "x"}])", "there is no text tag.x.name"},
      {more, R"([{"$type": "OrvikGachaRewardData", "_id": "x", "_resource": "y"}])", "there is no sprite gachas/y"},
      {"data/main/content.json", R"([{"$type": "ContentData", "_id": "main"}])", "a part of 'main_game'"},
      {"text/b.json", R"({"stage.one.name": "Two"})", "another text"},
      {"text/b.json", R"({"Big": ""})", "a capital"},
      {"story/bad.json", R"({"list": [{"$type": "Nothing"}]})", "unknown type"},
  };
  for (const auto& [file, text, cause] : cases) {
    // One matcher in ElementsAre wants exactly one fault, so a mistake that sets off a second
    // report fails too. A new Packing for each case keeps its files from the next.
    EXPECT_THAT(Packing().Pack({{file, text}}), ElementsAre(AllOf(HasSubstr(file), HasSubstr(cause)))) << text;
  }
}

// The store asks the platform's store for each product by its ids, and an id that the listing lacks cannot be bought,
// as a copied event's own offer would be until it is listed.
TEST(DataPacker, NamesAProductIdThatTheStoreDoesNotList) {
  const std::string listing = "resources/PlatformStoreListing.json";
  const std::string listed = R"({"products": [{"id": "pack.a", "title": "A", "price": "$1.99", "amount": 1.99}]})";
  const auto product = [](std::string_view google, std::string_view apple) {
    return Format(
        R"([{{"$type": "IAPProductData", "_id": "pack", "_cost": 199, "_googleId": "{0}", "_appleId": "{1}"}}])",
        google, apple);
  };
  const std::string more = "data/main_game/more.json";
  EXPECT_THAT(Packing().Pack({{listing, listed}, {more, product("pack.a", "pack.a")}}), IsEmpty());
  struct Case {
    std::string listing, records, file, cause;
  };
  // In the last case the listing itself is at fault, and the single report names that file, not
  // the one with the product.
  const Case cases[] = {
      {listed, product("pack.a", "pack.b"), more, "pack: _appleId names 'pack.b', which " + listing + " does not list"},
      {listed, product("", "pack.a"), more, "_googleId names ''"},
      {R"({"products": [{"id": "pack.a", "cost": 1}]})", product("pack.a", "pack.a"), listing, "cost: unknown field"},
  };
  for (const auto& [text, records, file, cause] : cases) {
    EXPECT_THAT(Packing().Pack({{listing, text}, {more, records}}),
                ElementsAre(AllOf(HasSubstr(file), HasSubstr(cause))))
        << records;
  }
}

}  // namespace
}  // namespace qf::game
