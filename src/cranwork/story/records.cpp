/*
 * Registers the classes of the story's records and events, so that records can be named in data
 * and events can be pooled.
 */
#include "cranwork/story/records.h"

#include "cranwork/runtime/event_pools.h"
#include "cranwork/story/condition_kinds.h"
#include "cranwork/story/plot_point_action.h"
#include "cranwork/story/plot_point_controller.h"
#include "cranwork/story/sequence_data.h"
#include "cranwork/story/story_events.h"

namespace qf::cranwork {

void AddStoryRecords(RecordRegistry& registry) {
  registry.Add<PlotPointSequenceData, PlotPointSequenceCollectionData>();
  // Actor records are fields of a frame and have no kind of their own to be filed under, so their
  // three classes are registered beside it.
  registry.Add<PlotPointFrameData, PlotPointImageActorData, PlotPointTextActorData, PlotPointSpeechBubbleActorData>();
  registry.Add<NextFramePlotPointActionData, PanPlotPointActionData, WaitPlotPointActionData>();
  // Activators look up a condition by id under one shared interface, whichever of these classes it
  // has.
  registry.Add<StageInitializedActivationConditionData, AscensionAvailableActivationConditionData,
               AscensionActivationConditionData, BuyGeneratorActivationConditionData,
               AutomateGeneratorActivationConditionData, GeneratorAvailableActivationConditionData,
               AutomationAvailableActivationConditionData, CurrencyObtainedActivationConditionData,
               GoalClaimedActivationConditionData, GoalReadyToClaimActivationConditionData,
               NumGoalsClaimedActivationConditionData, MilestoneCompletedActivationConditionData>();
}

void AddStoryEvents(EventPools& pools) {
  // `PlotPointDataProvider` sends the data-added event and `PlotPointManager` the queued one; the
  // manager also listens for data-added, started and ended.
  pools.AddEventsToPool<PlotPointSequenceQueuedEvent, PlotPointSequenceStartedEvent, PlotPointSequenceProgressEvent,
                        PlotPointSequenceEndedEvent, PlotPointSetPlaybackAvailabilityEvent,
                        PlotPointPlaybackAvailabilityChangedEvent, PlotPointDataAddedEvent>();
}

}  // namespace qf::cranwork
