/*
 * Builds extra columns of city blocks in a started town and checks how generators are grouped,
 * paired, stacked and reported when something is wrong. A test registers generator records and
 * writes their templates into a temporary folder; Build mounts that folder, has the world
 * generated and describes just the new blocks as short texts. The other tests cover custom blocks,
 * the buildings that ship with art, the signals sent on completion and the anchors of the plaza.
 */
#include "game/world/layout/world_generator.h"

#include "base/format.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/assets/assets.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/camera.h"
#include "game/model/game_signals.h"
#include "game/model/orvik_generator_data.h"
#include "game/world/camera/pardel_camera.h"
#include "game/world/layout/city_blocks.h"
#include "town_fixture.h"

namespace qf::game {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class TownLayout : public TownFixture {
 protected:
  void SetUp() override { game.Start(); }

  // The folders are made first, since the path names ones that the temporary folder does not have
  // yet.
  void AddTemplate(const std::string& path, std::string_view markup) {
    std::filesystem::create_directories((files.path() / path).parent_path());
    WriteFileAtomically(files.path() / path, markup);
  }

  /// A record whose id is its resource and, for a size above 0, a bare template.
  void AddGenerator(const std::string& name, int size, const std::string& category = "") {
    const auto data = std::make_shared<OrvikGeneratorData>();
    data->_id = data->_resource = name;
    data->_category = category;
    game.Resolve<cranwork::IStaticDataManager>().AddData(data);
    // Size 0 leaves the record without a template here, for tests that write their own, use the
    // game's or want none.
    if (size == 0) return;
    AddTemplate(
        Format("generators/{0}/templates/{0}.template", name),
        Format(R"(<node><GeneratorPanel m_rendererContainer="#art" m_generatorSize="{0}"/><node id="art"/></node>)",
               size));
  }

  /// Builds another column, and lists its blocks as "<height>: <what stands in it>".
  std::vector<std::string> Build(const std::vector<std::string>& ids) {
    // Kept in a member, so the templates stay mounted after Build returns, while the test still
    // runs the game on them.
    mount = game.app().assets().Mount(std::make_shared<FolderSource>(files.path()));
    auto& town = game.Resolve<WorldGenerator>();
    // The started town already has blocks. Counting them first lets the loop below skip them, as
    // the new ones come after them in the list.
    const auto before = town.node().FindAllInChildren<CityBlock>().size();
    town.GenerateWorld(ids);

    std::vector<std::string> blocks;
    const auto all = town.node().FindAllInChildren<CityBlock>();
    for (const CityBlock* block : std::span(all).subspan(before)) {
      // The height is rounded to a whole number so that the expected texts are not upset by
      // fractions.
      blocks.push_back(Format("{0}:", std::lround(block->node().worldPosition().y)));
      for (const auto* slot : block->node().FindAllInChildren<GeneratorGenericPanel>()) {
        for (const Node* tenant : slot->node().children()) blocks.back() += " " + tenant->name();
      }
    }
    return blocks;
  }

  TempFolder files;
  Subscription mount;
};

TEST_F(TownLayout, PairsSmallGeneratorsAndOverlapsOnlyAtTheEndOfANamedGroup) {
  AddGenerator("a", 1, "dock");
  AddGenerator("big", 2, "dock");
  AddGenerator("b", 1, "dock");
  AddGenerator("alone", 1, "yard");
  // The dock group comes first as a whole, its small ones a and b sharing a block although others
  // stand between them in the list. A full step is 8, from 0 to 8; the last block of the group is
  // overlapped by 1, so the next starts at 8 + 7 = 15. A small one without a partner gets an empty
  // neighbour.
  EXPECT_THAT(Build({"a", "alone", "big", "b"}), ElementsAre("0: a b", "8: big", "15: emptygeneric alone"));
}

TEST_F(TownLayout, OverlapsEveryPlainBlock) {
  // A category of blanks counts as none, like the empty one of big below, so all these blocks are
  // plain and each step is 7 instead of 8.
  for (const char* name : {"a", "b", "c"}) AddGenerator(name, 1, "  ");
  AddGenerator("big", 2);
  EXPECT_THAT(Build({"a", "big", "b", "c"}), ElementsAre("0: a b", "7: emptygeneric c", "14: big"));
}

TEST_F(TownLayout, BuildsAroundWhatIsMissing) {
  // One generator has no template at all, the next has one without a panel in it. Both are left
  // out with an error, and the rest is built.
  AddGenerator("undrawn", 0);
  AddGenerator("bare", 0);
  AddTemplate("generators/bare/templates/bare.template", "<node/>");
  AddGenerator("a", 1, "tight");
  AddGenerator("b", 1, "tight");
  AddTemplate("templates/cityblocks/cityblock/cityblockdualtight.template",
              R"(<use template="world/single_block" look="a"/>)");
  AddTemplate("templates/cityblocks/front/fronttight.template", R"(<sprite sprite="world/divisor_a"/>)");

  // The front is as high as its sprite, and has a divisor below it.
  EXPECT_THAT(Build({"undrawn", "bare", "a", "b"}), ElementsAre("3: a"));
  // The third error is for b: the block for a pair was replaced above by one with a single place,
  // so a takes it and b has nowhere to stand.
  EXPECT_THAT(game.log.errors, ElementsAre(HasSubstr("The template for the generator 'undrawn'"),
                                           HasSubstr("The GeneratorPanel for 'bare'"), HasSubstr("no enough")));
  game.log.errors.clear();
}

TEST_F(TownLayout, PlacesACustomBlockOnceAndItsAbsentGeneratorSaysWhenItComes) {
  AddGenerator("a", 2);
  AddGenerator("later", 0);
  AddTemplate("generators/later/templates/later.template", R"(<use template="world/building"/>)");
  // The block brings its generator along under the name later, so it has no generic slot and the
  // list built from it shows a bare height.
  AddTemplate("templates/quay.template", R"(<use template="world/block" deck="dual">
      <use name="later" template="/generators/later/templates/later"/></use>)");
  // The entry gives the template by its project path, while the file was written under templates/.
  // Both of the block's generators are listed, yet it is placed once.
  game.Resolve<CityBlockDatabase>().m_entries.push_back(
      {"Assets/Assets/Dynamic/Templates/quay.template", {"a", "later"}});

  auto& staticData = game.Resolve<cranwork::IStaticDataManager>();
  const auto entity = std::make_shared<cranwork::GeneratorEntityData>();
  entity->_id = "later_entity";
  entity->_generatorDataId = "later";
  staticData.AddData(entity);
  // The label names the stage that brings the generator, so the generator needs an entity and a
  // stage that lists it.
  staticData.GetData<cranwork::StageData>("stage_002")->_generatorEntityIds.push_back(entity->_id);

  EXPECT_THAT(Build({"a", "later"}), ElementsAre("0:"));
  game.Run("wait 0.1");
  const Node& controls = *game.app().scenes().scene().Find("quay/later/controls");
  EXPECT_EQ(controls.FindInChildren<Text>()->text(), "Opens in Lantern Row");
  EXPECT_FALSE(controls.Find("available")->isActive());
}

TEST_F(TownLayout, EveryBuildingThatIsDrawnCanBePlaced) {
  std::vector<std::string> names;
  // The locked pictures tell which buildings have art; the folder each lies in is the generator's
  // name.
  for (const std::string& path : game.app().assets().List("generators/")) {
    if (!path.ends_with("_locked.png")) continue;
    names.push_back(Path(path).parent_path().filename().string());
    AddGenerator(names.back(), 0);
  }
  // Without a lower bound, an empty list would pass the comparison below with 0 blocks for 0
  // names.
  ASSERT_GE(names.size(), 11u);
  EXPECT_EQ(Build(names).size(), names.size());
}

TEST_F(TownLayout, CompletesWithoutAHeroCanvas) {
  game.Run("wait 2");
  // The canvas is taken away after the town has settled, so that only the world built next has to
  // do without it.
  Part("heroCanvas").Destroy();
  game.Run("wait 0.1");
  std::vector<std::string> heard;
  Lifetime lifetime;
  lifetime += game.app().signalBus().Subscribe<OnCreateWorldCompletedSignal>([&] { heard.emplace_back("completed"); });
  lifetime += game.app().signalBus().Subscribe<OnScenaryChangeSignal>(
      [&](const auto& signal) { heard.push_back(signal.topHexCode); });

  // No generators at all still has to end in the completion signal, followed by the change of
  // scenery, and the camera must not be left in flight.
  Build({});
  game.Run("wait 0.1");
  EXPECT_THAT(heard, ElementsAre("completed", "#F065FA"));
  EXPECT_FALSE(game.Resolve<PardelCamera>().isFlying());
}

TEST_F(TownLayout, ThePlazaFillsOnlyFreeAnchors) {
  BottomMap& plaza = game.Resolve<WorldGenerator>().BottomMap();
  Node& scene = game.app().scenes().scene();
  Node* last = nullptr;
  // Five collectors are more than the plaza has free anchors, so the last one finds none.
  for (int i = 0; i < 5; ++i) plaza.AddCollector(*(last = &scene.AddChild("collector")));
  // A collector without an anchor stays where it was, and no anchor is given two.
  EXPECT_EQ(last->parent(), &scene);
  EXPECT_EQ(plaza.node().Find("collector1")->children().size(), 1u);

  // The trade view is moved to its own anchor, which does not depend on the collectors' ones.
  plaza.SetTradeView(last);
  EXPECT_EQ(last->worldPosition(), plaza.node().Find("tradeView")->worldPosition());
}

}  // namespace
}  // namespace qf::game
