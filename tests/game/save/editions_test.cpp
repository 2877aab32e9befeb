/*
 * Plays limited events in a started game and checks under which ids their records are filed, when
 * those records leave the device and the cloud, and what the attributes that rank a player report.
 * Offer hands editions of "event_a" to the events service and starts the first one; Save then
 * makes a record and writes it at once, so the id it gets depends on the edition and the active
 * content of that moment. The order of Offer, Save, FinishEvent and the switch of content is
 * therefore what each test is about.
 */
#include "cranwork/economy/boost.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/event_settings.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/saved_data_manager.h"
#include "engine/device/preferences.h"
#include "game/model/active_content.h"
#include "game/save/event_attributes.h"
#include "game/services/live_events_service.h"
#include "game/services/server_clock.h"
#include "support/save_checks.h"

namespace qf::game {
namespace {

using testing::StartsWith;

class Editions : public testing::Test {
 protected:
  Editions() { game.Start(); }

  OrvikPlayerEventsService& events() { return game.Resolve<OrvikPlayerEventsService>(); }

  /// Editions of one event, which borrows the main game's data file in order to count as downloaded.
  void Offer(std::initializer_list<int> editions) {
    auto& paths = game.Resolve<DownloadedContent>().contentPath;
    paths["event_a"] = paths.at("main_game");
    // Counted from the server's clock, not the device's, and an hour back, so that the editions
    // have already begun when they are offered.
    const auto start = veltrane::DateTime::FromUtc(game.Resolve<ServerClock>().CurrentServerTime() - kHour);
    std::vector<veltrane::Event> offered;
    for (const int id : editions)
      offered.push_back({.id = id, .content = "event_a", .startDate = start, .duration = 9});
    events().SetEvents(offered);
    // Needs at least one id: the first is the edition that is started, the others are only on
    // offer.
    events().StartEvent(offered.front());
    events().RefreshPlayableEvents();
  }

  template <class Data>
  std::shared_ptr<cranwork::ISavedData> Save(const std::string& id, bool contentSpecific = false) {
    const auto data = std::make_shared<Data>();
    data->_id = id;
    data->_isContentSpecific = contentSpecific;
    auto& manager = game.Resolve<cranwork::ISavedDataManager>();
    // The record is made, saved and written in one go, while the events and the active content are
    // still those that the test has just set.
    const auto record = manager.GetSavedData<cranwork::ISavedData>(id, *data);
    record->Save();
    manager.SerializeSavedData();
    return record;
  }

  TestGame game;
};

TEST_F(Editions, FileTheirRecordsUnderTheirOwnIds) {
  Offer({7});
  Save<cranwork::EventSettingsData>("event_a_settings");
  Save<cranwork::BoostData>("event_a_seen_from_town", true);
  // The content-specific boost saved before this switch is filed under "main_game_", although its
  // id begins with "event_a"; the one saved after it goes under "event_a_7_".
  game.Resolve<ActiveContent>().contentToLoad = "event_a";
  Save<cranwork::BoostData>("event_a_boost", true);
  Save<cranwork::CurrencyData>("event_a_own_coin", true);
  Save<cranwork::CurrencyData>("event_a_shared_coin");
  Save<cranwork::BoostData>("TradeManager");
  // No edition of event_b is on offer, so there is no number to put in and the id stays bare, even
  // for a content-specific record.
  Save<cranwork::BoostData>("event_b_boost", true);

  // A superset, because the started game may have records of its own beside these.
  EXPECT_THAT(Ids(LocalSave(game)),
              testing::IsSupersetOf({"event_a_7_event_a_settings", "main_game_event_a_seen_from_town",
                                     "event_a_7_event_a_boost", "event_a_7_event_a_own_coin", "event_a_shared_coin",
                                     "event_a_7_TradeManager", "event_b_boost"}));
}

TEST_F(Editions, AreDeletedEverywhereWhenFinishedAndStayDeleted) {
  Offer({7});
  const auto first = Save<cranwork::EventSettingsData>("event_a_settings");
  events().FinishEvent(*events().GetEventByEdition(7));
  Offer({8});
  Save<cranwork::EventSettingsData>("event_a_settings");
  // Edition 8 is finished straight after this sync, with no wait in the test between them, so its
  // deletion follows close behind its upload.
  game.Resolve<SaveGameListener>().ForceSyncSaveProgress();
  events().FinishEvent(*events().GetEventByEdition(8));
  // "event_a_7" is also the beginning of "event_a_77_event_a_settings", so deleting by that bare
  // prefix would take this edition's record along with those of edition 7.
  Offer({77});
  Save<cranwork::EventSettingsData>("event_a_settings");
  game.Run("wait 0.2");
  // `first` is still held from edition 7, which is finished; a late save through it must not bring
  // the deleted record back.
  first->Save();
  Sync(game);

  for (const SavedRecords& save : {LocalSave(game), CloudSave(game)}) {
    EXPECT_THAT(Ids(save), testing::Contains(StartsWith("event_a_")).Times(1));
    EXPECT_TRUE(save.contains("event_a_77_event_a_settings"));
  }
}

TEST_F(Editions, KeepTheirFilesUntilTheBackEndHasConfirmedTheDeletion) {
  Offer({7});
  Save<cranwork::EventSettingsData>("event_a_settings");
  Sync(game);
  // Fails one deletion only, so the local file has to outlast the refusal while the next attempt
  // can succeed.
  game.server().Inject({.route = "DELETE /api/playerpersistence", .times = 1});
  events().FinishEvent(*events().GetEventByEdition(7));
  game.Run("wait 1");
  EXPECT_TRUE(LocalSave(game).contains("event_a_7_event_a_settings"));

  // The injected failure is used up by now, so the deletion made around this start gets through
  // and both copies go.
  game.Restart();
  EXPECT_FALSE(LocalSave(game).contains("event_a_7_event_a_settings"));
  EXPECT_FALSE(CloudSave(game).contains("event_a_7_event_a_settings"));
  EXPECT_FALSE(game.app().preferences().HasKey("event_player_persistence_check_content_id"));
}

TEST_F(Editions, NameTheNumbersThatRankAPlayer) {
  Container& scene = game.app().scenes().container();
  EXPECT_FALSE(EventTimestampPlayerAttribute(scene).GetAttributeItem());
  EXPECT_THAT(game.log.errors, testing::ElementsAre("[EventTimestampPlayerAttribute].[Initialize] Could not determine "
                                                    "current event for content main_game!"));
  Offer({3});
  // Offer itself does not set the content to load, so the amount is withheld here, while the
  // timestamp below already names edition 3.
  EXPECT_FALSE(CurrencyAmountAttribute(scene, [] { return 1.0; }).GetAttributeItem()) << "not an event's content";

  EventTimestampPlayerAttribute timestamp(scene);
  const auto before = timestamp.GetAttributeItem().value();
  game.Run("wait 1");
  EXPECT_EQ(before.name, "event_a.3.attributes_timestamp");
  // The value is in milliseconds: one second of waiting adds 1000, give or take 20 for the length
  // of the frames.
  EXPECT_NEAR(timestamp.GetAttributeItem()->value - before.value, 1000, 20);

  CurrencyPerSecondsAttribute income(scene);
  const auto generator = game.Resolve<cranwork::Content>().currentStage()->generatorEntities().front();
  generator->Buy();
  // A building that is bought but not automated earns nothing by itself, so the income stays 0
  // until Automate; from then on it is the payout per millisecond times 1000.
  EXPECT_EQ(income.GetAttributeItem()->value, 0);
  generator->generatorEntitySavedData().Automate();
  EXPECT_GT(income.GetAttributeItem()->value, 0);
  EXPECT_EQ(income.GetAttributeItem()->value, generator->payoutCurrencyPerMillisecond() * 1000);

  const auto data = std::make_shared<cranwork::TimedBoostData>();
  data->_id = "tonic";
  data->_duration = 5000;
  // The data has to be with the manager before the loader is asked for boosts of this type, or
  // "tonic" would not be among what it can load.
  game.Resolve<cranwork::IStaticDataManager>().AddData(data);
  const auto boost =
      game.Resolve<cranwork::ILoaderService>().LoadAllEntitiesOfType<cranwork::TimedBoost, cranwork::TimedBoostData>();
  boost.front()->Activate();
  // No frame runs between Activate and this read, so the value is still the whole duration; a wait
  // in between would break the equality.
  EXPECT_EQ(BoostExpirationDateAttribute(scene).GetAttributeItem()->value, boost.front()->timedBoostData()._duration);
}

}  // namespace
}  // namespace qf::game
