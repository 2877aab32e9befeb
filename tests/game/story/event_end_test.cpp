/*
 * Checks that a live event's story is followed by a closing scene when its scene has ended, and
 * that the same story told in the main game is not. The fixture fills a story provider from a
 * temporary folder and from records made by hand, then lets the manager queue scenes as stages
 * begin. Nothing is played: the test sends the ended event itself and reads the queued ids.
 */
#include "base/files.h"
#include "cranwork/progression/progression_fixture.h"
#include "cranwork/story/condition_kinds.h"
#include "cranwork/story/records.h"
#include "cranwork/story/story_events.h"
#include "game/model/content_resources.h"
#include "game/services/live_events_service.h"
#include "game/story/module.h"
#include "game/story/pp_manager.h"
#include "game/story/scene_files.h"
#include "support/test_app.h"

namespace qf::game {
namespace {

using namespace cranwork;
using testing::ElementsAre;

/// A live event "fair" of one stage, whose story is one scene, "told", queued as the stage begins.
struct EndOfEvent : ProgressionFixture {
  EndOfEvent() {
    AddStoryRecords(types);
    AddStoryEvents(container);
    // The closing scene exists as a file alone, with no record added for it, so the provider has
    // to find it by its name.
    WriteFileAtomically(folder.path() / "event_end.fair.json", R"({"sequences": [{"_id": "event_end.fair"}]})");
    provider = std::make_unique<OrvikPlotPointDataProvider>(events, staticData, types, folder.path());
    container.Bind<PlotPointDataProvider>(*provider);
    container.Bind<OrvikPlotPointDataProvider>(*provider);

    const auto resources = std::make_shared<ContentResourcesData>();
    resources->_id = "fair";
    resources->_lastPlotPointEnabled = "true";
    staticData.AddDataCollection(std::vector{resources});
    container.Bind<ContentResourcesManager>(std::make_shared<ContentResourcesManager>(staticData));

    const auto start = std::make_shared<StageInitializedActivationConditionData>();
    start->_id = "start";
    const auto told = std::make_shared<PlotPointSequenceData>();
    told->_id = "told";
    const auto collection = std::make_shared<PlotPointSequenceCollectionData>();
    collection->_id = "fair_story";
    collection->SetStage("grounds");
    collection->AddActivator("start", "told");
    // Collections come with the downloaded data, and their ids name files.
    const auto escaping = std::make_shared<PlotPointSequenceCollectionData>();
    escaping->_id = "../escape";
    escaping->SetStage("grounds");
    escaping->AddActivator("start", "told");
    // The list type is spelled out because the four pointers have different types, from which no
    // common one could be deduced.
    for (const std::shared_ptr<IPlotPointData>& record :
         std::initializer_list<std::shared_ptr<IPlotPointData>>{start, told, collection, escaping}) {
      provider->AddData(record);
    }

    manager.Load();
    lifetime += events.Subscribe<PlotPointSequenceQueuedEvent>(
        [this](const auto& event) { queued.push_back(event.sequenceData->id()); });
    // Sent last, when all four records are in the provider.
    provider->SendDataAddedEvent();
  }

  // Runs before any member is destroyed, so the manager lets go while the provider and the
  // services still exist.
  ~EndOfEvent() override { manager.Cleanup(); }

  // Stands in for the player, which would have to show the scene to its end.
  void End(const std::string& id) {
    events.Send<PlotPointSequenceEndedEvent>(provider->GetData<PlotPointSequenceData>(id));
  }

  DependencyContainer& container = context.dependencyContainer();
  TempFolder folder;
  RecordRegistry types;
  std::unique_ptr<OrvikPlotPointDataProvider> provider;
  TestApp test;
  OrvikPlayerEventsService liveEvents{test.app.container()};
  // Takes the two references in its constructor, so `container` and `liveEvents` have to be
  // declared above it.
  PPManager manager{container, liveEvents};
  std::vector<std::string> queued;
};

TEST_F(EndOfEvent, FollowsTheLastSceneOfAnEventOnly) {
  Add(A::EventSettingsData()
          .WithEventContentId("fair")
          .WithClaimInContentId("main_game")
          .WithEventDurationInSeconds(60));
  StartContent(Add(A::EventContentData().WithId("fair").WithStageIds({Add(AStage("grounds"))})));
  EXPECT_THAT(queued, ElementsAre("told"));
  // The other collection still queues its scene; the bad id costs one report and no more.
  EXPECT_THAT(TakeReports(), ElementsAre(testing::HasSubstr("'__../escape' cannot name a saved record")));
  End("told");
  EXPECT_THAT(queued, ElementsAre("told", "event_end.fair"));

  // In the main game the same story ends with nothing.
  queued.clear();
  StartContent(Add(A::ContentData().WithId("main_game").WithStageIds({Add(AStage("grounds"))})));
  End("told");
  // The start may queue "told" again, so the check rules out the closing scene alone.
  EXPECT_THAT(queued, testing::Not(testing::Contains("event_end.fair")));
  EXPECT_THAT(TakeReports(), ElementsAre(testing::HasSubstr("'../escape' cannot name a saved record")));
}

}  // namespace
}  // namespace qf::game
