#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cranwork/runtime/saved_data.h"
#include "cranwork/story/plot_point_data_provider.h"

namespace qf::cranwork {

/// What a frame shows of one picture, figure or line.
class IPlotPointActorData : public Record {
 public:
  /// A record of the same class with the same values; pictures and fonts are shared.
  [[nodiscard]] virtual std::shared_ptr<IPlotPointActorData> Clone() const = 0;
};

using ActorRecords = std::vector<std::shared_ptr<const IPlotPointActorData>>;

/// A new random id, for a record made by the tools.
[[nodiscard]] std::string NewPlotPointId();

// Editing of id lists, for the tools. An index outside its range throws.
/// `index` from 0 to the count.
void InsertId(std::vector<std::string>& ids, std::string id, int index);
/// `index` from 0 to the count less one.
void DeleteId(std::vector<std::string>& ids, int index);

/// One picture of a scene: what is seen, and what then happens.
struct IPlotPointFrameData : IPlotPointData {
  static constexpr std::string_view kKind = "IPlotPointFrameData";

  /// In the order of running.
  std::vector<std::string> _actionIds;

  [[nodiscard]] std::string_view kind() const final { return kKind; }
  /// In the order of placing.
  [[nodiscard]] virtual ActorRecords actors() const = 0;

  void SetId(std::string id) { _id = std::move(id); }
  void AddAction(std::string actionId, int index) { InsertId(_actionIds, std::move(actionId), index); }
  void ClearActions() { _actionIds.clear(); }
  /// A new list, with a copy of each record in turn.
  template <class T>
  [[nodiscard]] static std::vector<std::shared_ptr<const T>> CloneActors(
      const std::vector<std::shared_ptr<const T>>& list) {
    std::vector<std::shared_ptr<const T>> copies;
    for (const auto& actor : list)
      copies.push_back(actor ? std::dynamic_pointer_cast<const T>(actor->Clone()) : nullptr);
    return copies;
  }

 protected:
  // Each list holds the records of one kind. A record of none of their kinds is ignored.
  /// To the end of the list of its kind.
  template <class... T>
  static void AddToListOfKind(const std::shared_ptr<const IPlotPointActorData>& actor,
                              std::vector<std::shared_ptr<const T>>&... lists) {
    (void)(ChangeListOfKind(lists, actor, [](auto& list, auto record) { list.push_back(std::move(record)); }) || ...);
  }
  /// Its first place in the list of its kind.
  template <class... T>
  static void RemoveFromListOfKind(const std::shared_ptr<const IPlotPointActorData>& actor,
                                   std::vector<std::shared_ptr<const T>>&... lists) {
    (void)(ChangeListOfKind(lists, actor,
                            [](auto& list, const auto& record) {
                              if (const auto found = std::ranges::find(list, record); found != list.end()) {
                                list.erase(found);
                              }
                            }) ||
           ...);
  }

 private:
  /// Whether `actor` is of the list's kind; then `change` is done to the list.
  template <class T, class Change>
  static bool ChangeListOfKind(std::vector<std::shared_ptr<const T>>& list,
                               const std::shared_ptr<const IPlotPointActorData>& actor, Change change) {
    auto ofKind = std::dynamic_pointer_cast<const T>(actor);
    if (!ofKind) return false;
    change(list, std::move(ofKind));
    return true;
  }
};

/// A scene.
struct PlotPointSequenceData final : IPlotPointData {
  static constexpr std::string_view kKind = "IPlotPointSequenceData";

  std::vector<std::string> _frameIds;

  /// With a new id and no frames.
  [[nodiscard]] static std::shared_ptr<PlotPointSequenceData> Create();
  /// With a new id, and the frames of `other`.
  [[nodiscard]] static std::shared_ptr<PlotPointSequenceData> CopyOf(const PlotPointSequenceData& other);

  [[nodiscard]] std::string_view kind() const override { return kKind; }
  void Describe(Fields& f) override;

  void SetId(std::string id) { _id = std::move(id); }
  void AddFrame(std::string frameId, int index) { InsertId(_frameIds, std::move(frameId), index); }
  void DeleteFrame(int index) { DeleteId(_frameIds, index); }
  void SetFrames(std::vector<std::string> frameIds) { _frameIds = std::move(frameIds); }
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

  void SetId(std::string id) { _id = std::move(id); }
  void SetStage(std::string stageId) { _associatedStageId = std::move(stageId); }
  /// Takes the place of the sequence's activator, if it has one, and else comes last.
  void AddActivator(std::string conditionId, std::string sequenceId);
  /// `index` from 0 to the count less one.
  void SetActivatorData(std::string conditionId, std::string sequenceId, int index);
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
