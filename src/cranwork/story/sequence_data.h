#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cranwork/runtime/saved_data.h"
#include "cranwork/story/plot_point_data_provider.h"

namespace qf::cranwork {

/// What a frame shows of one picture, figure or line.
class IPlotPointActorData : public Record {};

using ActorRecords = std::vector<std::shared_ptr<const IPlotPointActorData>>;

/// One picture of a scene: what is seen, and what then happens.
struct IPlotPointFrameData : IPlotPointData {
  static constexpr std::string_view kKind = "IPlotPointFrameData";

  /// In the order of running.
  std::vector<std::string> _actionIds;

  [[nodiscard]] std::string_view kind() const final { return kKind; }
  /// In the order of placing.
  [[nodiscard]] virtual ActorRecords actors() const = 0;
};

/// A scene.
struct PlotPointSequenceData final : IPlotPointData {
  static constexpr std::string_view kKind = "IPlotPointSequenceData";

  std::vector<std::string> _frameIds;

  [[nodiscard]] std::string_view kind() const override { return kKind; }
  void Describe(Fields& f) override;
};

/// Queues the sequence when the condition is first met.
struct PlotPointActivatorData {
  std::string _plotPointActivationConditionId;
  std::string _plotPointSequenceId;

  void Describe(Fields& f);
};

/// The scenes of one stage.
struct PlotPointSequenceCollectionData final : IPlotPointData {
  static constexpr std::string_view kKind = "IPlotPointSequenceCollectionData";

  std::string _associatedStageId;
  std::vector<PlotPointActivatorData> _activators;

  [[nodiscard]] std::string_view kind() const override { return kKind; }
  [[nodiscard]] bool Contains(std::string_view sequenceId) const;
  void Describe(Fields& f) override;
};

/// Which of a collection's sequences have been played to the end.
class PlotPointSequenceCollectionSavedData final : public BaseSavedData {
 public:
  using BaseSavedData::BaseSavedData;

  /// In the order of ending; one that has ended twice is there twice.
  [[nodiscard]] const std::vector<std::string>& completedSequenceIds() const { return _completedSequenceIds; }
  /// The caller saves.
  void AddCompletedSequence(std::string sequenceId) { _completedSequenceIds.push_back(std::move(sequenceId)); }

  void Describe(Fields& f) override;
  void Reset() override { SetAndSave(_completedSequenceIds, std::vector<std::string>()); }

 private:
  std::vector<std::string> _completedSequenceIds;
};

}  // namespace qf::cranwork
