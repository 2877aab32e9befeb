/*
 * Keeps a live event's story progress apart for each edition, and queues a closing scene once the
 * story is told. Selecting a stage sets the event id that the other two overrides read; while it
 * is empty, they add nothing to the main game's behaviour.
 */
#include "game/story/pp_manager.h"

#include "base/format.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/dependency_container.h"
#include "game/model/content_resources.h"
#include "game/services/entity_lookups.h"
#include "game/services/live_events_service.h"
#include "game/story/scene_files.h"

namespace qf::game {

std::string GetPlotPointEndSequence(const OrvikPlotPointDataProvider& scenes, std::string_view contentId) {
  // For "spring.2" this tries "event_end.spring.2", then "event_end.spring". An id without a dot
  // gives the same name twice, which does no harm.
  for (const std::string_view name : {contentId, contentId.substr(0, contentId.find('.'))}) {
    if (std::string id = Format("event_end.{0}", name); scenes.Has(id)) return id;
  }
  return scenes.Has("event_end") ? "event_end" : "";
}

std::string PPManager::GetSavedId(const cranwork::PlotPointSequenceCollectionData& collection) const {
  if (m_eventContentId.empty()) return collection.id();
  const veltrane::Event* edition = m_liveEvents.GetCurrentEventEdition(m_eventContentId);
  // Event "spring.2" in edition 7 saves collection "a" as "spring.2_7_a"; with no current edition
  // the key is "__a".
  return Format("{0}_{1}_{2}", edition ? m_eventContentId : "", edition ? ToText(edition->id) : "", collection.id());
}

void PPManager::OnStageSelected(const std::shared_ptr<cranwork::Content>& content) {
  m_eventContentId = IsMainGame(content.get()) ? "" : content->staticDataId();
  PlotPointManager::OnStageSelected(content);
}

void PPManager::OnPlotPointSequenceEnded(const cranwork::PlotPointSequenceData& sequence) {
  PlotPointManager::OnPlotPointSequenceEnded(sequence);
  if (m_eventContentId.empty()) return;
  const auto* resources =
      dependencyContainer().Resolve<ContentResourcesManager>().GetContentResources(m_eventContentId);
  if (!resources || !resources->lastPlotPointEnabled()) return;

  // With three activators, the ending follows once three sequences are saved as completed. The
  // ended sequence must belong to the collection, so an ending that is in none does not queue
  // itself again.
  const bool isTold = std::ranges::any_of(activeCollections(), [&](const ActiveCollection& collection) {
    return collection.data->Contains(sequence.id()) &&
           collection.savedData->completedSequenceIds().size() >= collection.data->_activators.size();
  });
  auto& scenes = dependencyContainer().Resolve<OrvikPlotPointDataProvider>();
  if (const std::string id = GetPlotPointEndSequence(scenes, m_eventContentId); isTold && !id.empty()) {
    QueueSequence(scenes.GetData<cranwork::PlotPointSequenceData>(id));
  }
}

}  // namespace qf::game
