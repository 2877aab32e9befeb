/*
 * Tests the services that depend on game content against a small set of static data in a running
 * progression framework. Framework starts it and parses kData; ContentServices binds its managers
 * into a game scene together with made-up art; the tests then ask for currencies, icons, templates
 * and names by id. Much of the checking follows links in the data from one record to the next.
 * Logged errors are part of the result, so tests clear the log before they count them. Stage
 * numbers and stored preferences are tested at the end without the scene.
 */
#include <gmock/gmock.h>

#include <utility>

#include "cranwork/progression/content.h"
#include "cranwork/progression/goal.h"
#include "cranwork/progression/reward.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/main.h"
#include "cranwork/testing/dummy_context.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/inject/signal_bus.h"
#include "engine/motion/skeleton_visual.h"
#include "game/app/json_loader.h"
#include "game/app/registries.h"
#include "game/model/collectors.h"
#include "game/model/content_resources.h"
#include "game/model/currencies.h"
#include "game/model/game_events.h"
#include "game/model/game_signals.h"
#include "game/services/asset_service.h"
#include "game/services/currency_service.h"
#include "game/services/entity_lookups.h"
#include "game/services/i18n.h"
#include "game/services/player_settings.h"
#include "game/services/prefs_manager.h"
#include "game/services/skelda.h"
#include "services_fixture.h"

namespace qf::game {
namespace {

using namespace cranwork;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Records are grouped by interface and point at each other by id. The collector oak_1, for one,
// leads through slow and ten to soft_currency, whose _resource acorns names its picture. There is
// no hard currency and no moon form of idle_currency, and the tests rely on both gaps.
constexpr const char* kData = R"({
  "IContentData": [{"$type": "ContentData", "_id": "main_game", "_stageIds": ["stage_007"],
                    "_collectorEntityIds": ["oak_1"]}],
  "IStageData": [{"$type": "OrvikStageData", "_id": "stage_007"}],
  "IContentResourcesData": [{"$type": "ContentResourcesData", "_id": "main_game", "_soundtrackResource": "waltz"}],
  "ITagData": [{"$type": "TagData", "_id": "x_rare"}, {"$type": "TagData", "_id": "y_common_generator"},
               {"$type": "TagData", "_id": "tag_time_skip"}, {"$type": "TagData", "_id": "tag_character_costume_card"}],
  "IModifierCategoryData": [{"$type": "AscensionPowerModifierCategoryData", "_id": "power", "_operation": "*"},
                            {"$type": "GeneratorPayoutModifierCategoryData", "_id": "generator_payout", "_operation": "*"}],
  "ICurrencyData": [
    {"$type": "OrvikCurrencyData", "_id": "idle_currency", "_resource": "glow"},
    {"$type": "OrvikCurrencyData", "_id": "soft_currency", "_resource": "acorns"},
    {"$type": "OrvikCurrencyData", "_id": "moon_soft_currency", "_resource": "berries"},
    {"$type": "OrvikTimeSkipCurrencyData", "_id": "skip", "_tagIds": ["tag_time_skip"]},
    {"$type": "OrvikUpgradeableCurrencyData", "_id": "stall_card", "_resource": "stall",
     "_upgradeableCurrencyModifierDatas": [{"_modifiableId": "stall", "_modifierCategoryId": "generator_payout"}]},
    {"$type": "OrvikUpgradeableCurrencyData", "_id": "diver", "_resource": "character_card_hero.diver",
     "_tagIds": ["tag_character_costume_card"], "_upgradeableCurrencyModifierDatas": [
       {"_affectAll": true, "_modifierCategoryId": "generator_payout", "_modifiableId": "stall"}]},
    {"$type": "OrvikUpgradeableCurrencyData", "_id": "oak_card", "_upgradeableCurrencyModifierDatas": [
       {"_modifiableId": "stage_007", "_modifierCategoryId": "power"},
       {"_modifiableId": "stall", "_modifierCategoryId": "generator_payout"}]}],
  "IGeneratorData": [{"$type": "OrvikGeneratorData", "_id": "stall", "_associatedCurrencyIds": ["stall_card"]}],
  "ICollectorData": [{"$type": "OrvikCollectorData", "_id": "oak", "_associatedCurrencyIds": ["oak_card"]}],
  "ICollectorBalanceData": [{"$type": "OrvikCollectorBalanceData", "_id": "slow", "_buyCurrencyId": "soft_currency",
                             "_payoutRewardId": "ten", "_baseDurationInSeconds": 1}],
  "ICollectorEntityData": [
    {"$type": "OrvikCollectorEntityData", "_id": "oak_1", "_collectorDataId": "oak", "_collectorBalanceId": "slow"}],
  "IRewardData": [{"$type": "CurrencyRewardData", "_id": "ten", "_currencyId": "soft_currency", "_min": 10, "_max": 10}],
  "IGoalData": [
    {"$type": "AutomateGeneratorTypeGoalData", "_id": "automate", "_amount": 1, "_generatorId": "stall"},
    {"$type": "BuyGeneratorTypeGoalData", "_id": "buy", "_amount": 1, "_generatorId": "stall"},
    {"$type": "SpendCurrencyTypeGoalData", "_id": "spend", "_amount": 1, "_currencyId": "soft_currency"},
    {"$type": "GetUpgradesForCurrencyTypeGoalData", "_id": "level", "_amount": 1, "_currencyId": "stall_card"},
    {"$type": "CollectUpgradeableCurrencyTypeGoalData", "_id": "cards", "_amount": 1, "_upgradeableCurrencyId": "diver"},
    {"$type": "CollectCurrenciesWithTagsGoalData", "_id": "tags", "_amount": 1,
     "_tagConsumerData": {"_targetTagIds": ["x_rare", "y_common_generator"]}},
    {"$type": "UpgradeCurrenciesWithTagsGoalData", "_id": "upgrade", "_amount": 1,
     "_tagConsumerData": {"_targetTagIds": ["tag_time_skip", "y_common_generator"]}},
    {"$type": "MakeAnyTradeGoalData", "_id": "trade", "_amount": 1}]
})";

class Framework : public DummyOutside, public Context, public Main {
 public:
  // Start runs in the body, so an override called during it finds m_signals built and reaches this
  // class.
  explicit Framework(const Path& folder) : Context(EnvironmentIn(folder)) { Start(*this); }
  // Stopping here keeps the overrides and m_signals valid during the shutdown; in a base
  // destructor they would be gone.
  ~Framework() override { Stop(); }

  // The id has to be in kData, since the loaded result is dereferenced as it comes.
  template <class T>
  T& Entity(std::string_view id) {
    return *loaderService().LoadEntity<T, IEntityData>(id);
  }

 private:
  std::string ContentToLoad() const override { return "main_game"; }

  void LoadData() override {
    RecordRegistry types;
    AddGameRecords(types);
    LoadGameDataJson(kData, types, Resolve<IStaticDataManager>());
  }

  void BindEvents() override {
    Context::BindEvents();
    Context::dependencyContainer().Bind<SignalBus>(m_signals);
    AddGameEvents(Context::dependencyContainer());
  }

  SignalBus m_signals;
};

/// The "Game" scene on the data above and the real art.
class ContentServices : public testing::Test {
 protected:
  ContentServices() {
    game.MountContent();
    // The bytes of one picture serve for all the added sprites, since the tests compare sprite
    // names and not pixels.
    const std::string png = game.app.assets().Read("sprites/currencies/glow.png").value();
    game.AddAssets({{"sprites/currencies/stall_icon.png", png},
                    {"sprites/currencies/character_card_hero.standard_icon.png", png},
                    {"sprites/generatorcharacters/k.png", png},
                    {"sprites/generatorcharacters/k_moon.png", png},
                    {"plotpoints/actors/hero/diver/hero.diver.neutral.png", png},
                    {"plotpoints/actors/hero/hero.template", "<node><SkeletonVisual/></node>"},
                    {"templates/cityblocks/divisor/divisorgeneric.template", "<node/>"},
                    {"audio/waltz.json", R"({"Switch_waltz": {"action": "SetSwitch", "switch": "m", "value": "w"}})"}});
    // The framework's managers are bound ahead of InstallGameServices in the same container, so
    // the game services work on the data and events that the tests look at.
    game.Load(kGameScene, [this](Container& container) {
      container.BindInstance(framework.Resolve<IStaticDataManager>());
      container.BindInstance(framework.Resolve<ILoaderService>());
      container.BindInstance(framework.Resolve<IEventManager>());
      container.BindInstance(content);
      container.BindInstance(resources);
      InstallGameServices(container);
    });
  }

  // An empty reference becomes none, so one comparison covers both a picture and its absence.
  static std::string NameOf(const SpriteRef& sprite) { return sprite ? sprite->name() : "none"; }
  AssetService& assets() { return game.Get<AssetService>(); }
  UpgradeableCurrency& Card(std::string_view id) { return framework.Entity<UpgradeableCurrency>(id); }
  const CurrencyData& Data(std::string_view id) { return framework.Entity<Currency>(id).currencyData(); }

  // The order of declaration matters: framework needs folder, content and resources need
  // framework, and game comes last so that it is destroyed first, while the instances bound into
  // it still exist.
  TempFolder folder;
  Framework framework{folder.path()};
  Content& content = framework.Entity<Content>("main_game");
  ContentResourcesManager resources{framework.Resolve<IStaticDataManager>()};
  ServicesApp game;
};

TEST_F(ContentServices, AnEventHasItsOwnCurrenciesAndPictures) {
  const auto& currencies = game.Get<CurrencyService>();
  EXPECT_EQ(currencies.SoftCurrency()->staticDataId(), "soft_currency");
  EXPECT_EQ(currencies.HardCurrency(), nullptr);
  EXPECT_EQ(NameOf(assets().GetGeneratorCharacterSprite("k", true)), "k");

  // The service was resolved before this change, so it must not fix the active content when it is
  // built. The soft currency becomes moon_soft_currency, while the idle one has no moon form and
  // stays.
  game.activeContent.contentToLoad = "moon";
  EXPECT_EQ(currencies.SoftCurrency()->staticDataId(), "moon_soft_currency");
  EXPECT_EQ(currencies.IdleCurrency()->staticDataId(), "idle_currency");
  EXPECT_EQ(NameOf(assets().GetGeneratorCharacterSprite("k", true)), "k_moon");
  EXPECT_EQ(NameOf(assets().GetGeneratorCharacterSprite("k", false)), "k");
  // The moon_ prefix is dropped for the frame, and the time skip borrows the idle currency's
  // frame.
  EXPECT_EQ(NameOf(assets().GetStoreFrameCurrency(Data("moon_soft_currency"))), "store_frame_soft_currency");
  EXPECT_EQ(NameOf(assets().GetStoreFrameCurrency(Data("skip"))), "store_frame_idle_currency");

  // oak_card counts through its modifier on stall, though the generator itself lists only
  // stall_card. diver names stall too, but with _affectAll set, and must not count.
  EXPECT_TRUE(currencies.HasGeneratorAssociatedWith(Data("oak_card")));
  EXPECT_FALSE(currencies.HasGeneratorAssociatedWith(Data("diver")));
  EXPECT_TRUE(currencies.HasStoreCurrencyAssociatedWith(Data("skip")));
}

TEST_F(ContentServices, GoalIcons) {
  constexpr const char* kGeneric = "icon_goal_card_generic";
  game.log.errors.clear();
  // The columns are goal id, goal icon and progression icon. level goes from stall_card to its
  // resource stall and so to stall_icon; cards swaps the diver part of the resource for standard;
  // tags takes rare from x_rare, and upgrade takes generator from y_common_generator. The names
  // are spelled as the sprites have them, world_unit_targer_icon included.
  for (const auto& [id, icon, progression] : std::initializer_list<std::array<const char*, 3>>{
           {"automate", "world_automate_icon", "world_automate_icon"},
           {"buy", "stall_icon", "world_unit_targer_icon"},
           {"spend", "acorns", "acorns"},
           {"level", "stall_icon", kGeneric},
           {"cards", "character_card_hero.standard_icon", kGeneric},
           {"tags", "icon_goal_card_rare", kGeneric},
           {"upgrade", "icon_goal_upgrade_generator", "icon_goal_upgrade_generator"},
           {"trade", kGeneric, kGeneric},
       }) {
    const Goal* goal = &framework.Entity<Goal>(id);
    EXPECT_EQ(NameOf(assets().GetGoalIcon(goal)), icon);
    EXPECT_EQ(NameOf(assets().GetGoalProgressionIcon(goal)), progression);
  }
  // An icon name alone would not show that a lookup failed and logged before a fallback was used,
  // so the log must be empty as well.
  EXPECT_THAT(game.log.errors, IsEmpty());
}

TEST_F(ContentServices, MissingArtFallsBack) {
  game.log.errors.clear();
  // These lookups fall back, or for the memento give nothing, without logging; the button further
  // down falls back and logs.
  EXPECT_EQ(NameOf(assets().GetTitleBackground("plaid")), "title_default");
  EXPECT_EQ(NameOf(assets().GetModifierCategoryIcon("generator_speed_boost")), "generator_speed");
  EXPECT_EQ(NameOf(assets().GetBossFightEnemyAttackSprite("nobody")), "velvina_attack");
  EXPECT_EQ(NameOf(assets().GetBossFightPlayerDuckSprite("")), "tobin_duck");
  EXPECT_THAT(assets().GetCityBlockDivisor("Plaid")->path(), HasSubstr("divisorgeneric"));
  EXPECT_EQ(NameOf(assets().GetMementoSprite("plaid")), "none");
  EXPECT_THAT(game.log.errors, IsEmpty());

  EXPECT_EQ(NameOf(assets().GetButtonSprite("plaid")), "button_blue");
  // The exchange hands over the logged lines and leaves the list empty for the next check.
  EXPECT_THAT(std::exchange(game.log.errors, {}),
              ElementsAre("[AssetService.GetButtonSprite]: The asset for the button 'plaid' was not found"));

  // A sprite that has no fallback is logged once, however often it is asked for.
  for (int redraw = 0; redraw < 3; ++redraw) EXPECT_EQ(assets().GetUiIcon("plaid"), nullptr);
  EXPECT_THAT(game.log.errors,
              ElementsAre("[AssetService]: No sprite at 'Assets/Assets/Dynamic/Sprites/UI/Icons/icon_plaid.png'"));
}

TEST_F(ContentServices, CardsLeadToTheirOwnersAndTheirArt) {
  const auto oak = FindCollectorEntityByUpgradeableCurrency(content, Card("oak_card"));
  // Here oak is the id of the collector data, not that of the entity oak_1.
  ASSERT_EQ(oak, FindCollectorEntityById(content, "oak"));
  EXPECT_EQ(FindCollectorEntityByUpgradeableCurrency(content, Card("diver")), nullptr);
  EXPECT_EQ(NameOf(assets().GetCollectorPayoutIcon(*oak)), "acorns");
  // The first modifier of oak_card targets stage_007 and has to be passed over to reach the
  // generator.
  EXPECT_EQ(GetModifierGeneratorId(Card("oak_card")), "stall");
  EXPECT_EQ(NameOf(assets().GetModifiableIcon(Card("stall_card"))), "stall_icon");
  // diver has _affectAll set, so it shows glow, the picture of the idle currency, and not
  // stall_icon.
  EXPECT_EQ(NameOf(assets().GetModifiableIcon(Card("diver"))), "glow");

  EXPECT_TRUE(IsCharacter(Card("diver")));
  // The overload on static data answers differently for the same card, so the two are not
  // interchangeable.
  EXPECT_FALSE(IsCharacter(Data("diver")));
  // The resource character_card_hero.diver yields hero and diver, which give both the folder and
  // the file name of the picture.
  EXPECT_EQ(NameOf(assets().GetCharacterPlotPointImage(Card("diver"))), "hero.diver.neutral");
  EXPECT_EQ(assets().GetCharacterPlotPointSkeldaTemplate(Card("stall_card")), nullptr);

  Node& parent = game.Spawn("<node/>");
  // The divisor template has no SkeletonVisual, so the call fails and must not leave a node under
  // parent.
  EXPECT_FALSE(InstantiateSkeletonVisualFromTemplate(assets().GetCityBlockDivisor("Generic"), parent));
  EXPECT_TRUE(parent.children().empty());
  EXPECT_TRUE(
      InstantiateSkeletonVisualFromTemplate(assets().GetCharacterPlotPointSkeldaTemplate(Card("diver")), parent));

  game.Get<I18N>().Deserialize(nullptr, Json::Parse(R"({"reward.ten": "Ten"})"));
  EXPECT_EQ(game.Get<I18N>().GetRewardName(framework.Entity<Reward>("ten")), "Ten");
}

TEST_F(ContentServices, TheTownStartsTheContentsTrack) {
  // The signal leads from main_game to its _soundtrackResource waltz and on to audio/waltz.json,
  // where Switch_waltz sets the switch m to w.
  game.app.signalBus().Fire<OnCreateWorldCompletedSignal>();
  EXPECT_EQ(game.app.audio().switchValue("m"), "w");
}

TEST_F(ContentServices, OnlyAChangeOfMaxUpgradeIsAnnounced) {
  std::vector<bool> changes;
  const auto subscription = framework.Resolve<IEventManager>().Subscribe<SettingsUseMaxUpgradeChangedEvent>(
      [&](const auto& event) { changes.push_back(event.newValue); });
  // The setting starts as false, so of these four calls only the second and the last are changes.
  for (const bool useMax : {false, true, true, false}) game.Get<PlayerPlayerSettingsManager>().SetUseMaxUpgrade(useMax);
  EXPECT_THAT(changes, ElementsAre(true, false));
}

TEST(StageNumbers, OnlyTheExactFormParses) {
  EXPECT_EQ(TryParseStageNumber("stage_007"), 7);
  // Signs, spaces, extra letters and an absent number are refused, and so is the last id, whose
  // number is past 2147483647, the limit of a 32-bit int.
  for (const char* id : {"stage_", "stage_1a", "x_stage_1", "stage_+1", "stage_-1", "stage_ 1", "stage_99999999999"}) {
    EXPECT_EQ(TryParseStageNumber(id), std::nullopt) << id;
  }
}

TEST(PrefsManager, AForcedWriteSurvivesAKill) {
  TempFolder folder;
  LogCapture log;
  {
    // The block ends the first framework, so its values can reach the second one only through the
    // folder.
    Framework framework(folder.path());
    PrefsManager prefs(framework.Context::dependencyContainer());
    prefs.Set("flag", false);
    prefs.Set("big", std::int64_t{1} << 60);
    prefs.Set("gone", 0.1);
    prefs.Set("flag", true);
    log.errors.clear();
    EXPECT_TRUE(prefs.Delete("gone"));
    EXPECT_FALSE(prefs.Delete("gone"));
    EXPECT_THAT(log.errors, ElementsAre(HasSubstr("Could not find gone")));
    prefs.Set("name", "Tobin", /*forceSerialize=*/true);
  }
  // flag was set again after big but keeps its first place and holds the new value, with true
  // stored as 1.
  EXPECT_THAT(ReadFile(Context::SaveRoot(folder.path()) / "__prefs__.json").value(),
              HasSubstr(R"("Entries":[{"Key":"flag","Value":"1"},{"Key":"big")"));

  Framework framework(folder.path());
  const PrefsManager prefs(framework.Context::dependencyContainer());
  // The type of the default decides how the stored text is read; 1 << 60 needs a 64-bit one.
  EXPECT_TRUE(prefs.Get("big", std::int64_t{}) == std::int64_t{1} << 60);
  EXPECT_TRUE(prefs.Get("flag", false));
  EXPECT_EQ(prefs.Get("gone", 7), 7);
  EXPECT_EQ(prefs.Get("name"), "Tobin");
  // An absent key gives the default, as gone does above, but a stored text that is not a number
  // throws.
  EXPECT_THROW((void)prefs.Get("name", 0), ParseError);
}

}  // namespace
}  // namespace qf::game
