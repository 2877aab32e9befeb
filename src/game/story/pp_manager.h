#pragma once

#include "cranwork/story/plot_point_manager.h"

namespace qf::game {

class OrvikPlayerEventsService;
class OrvikPlotPointDataProvider;

/// The scene that ends a live event: its own, its family's (the part of its id before the dot), or the general one.
/// Empty when there is none of them.
[[nodiscard]] std::string GetPlotPointEndSequence(const OrvikPlotPointDataProvider& scenes, std::string_view contentId);

/// Saves a live event's story for each edition apart, and follows its last scene with the event's ending.
class PPManager final : public cranwork::PlotPointManager {
 public:
  PPManager(cranwork::DependencyContainer& framework, const OrvikPlayerEventsService& liveEvents)
      : PlotPointManager(framework), m_liveEvents(liveEvents) {}

 private:
  [[nodiscard]] std::string GetSavedId(const cranwork::PlotPointSequenceCollectionData& collection) const override;
  void OnStageSelected(const std::shared_ptr<cranwork::Content>& content) override;
  void OnPlotPointSequenceEnded(const cranwork::PlotPointSequenceData& sequence) override;

  const OrvikPlayerEventsService& m_liveEvents;
  /// Empty in the main game.
  std::string m_eventContentId;
};

}  // namespace qf::game
