#pragma once

#include <string>
#include <vector>

#include "cranwork/story/activation_condition.h"
#include "cranwork/story/sequence_data.h"

// The game's own records of the story, but for its actions.
namespace qf::game {

/// The background of the frames that are played over the town.
inline constexpr std::string_view IN_GAME_SCENERY_NAME = "in_game";

enum class Pan { Left, Center, Right, Top, Bottom };

constexpr auto EnumNames(Pan) {
  using enum Pan;
  return std::to_array<EnumName<Pan>>(
      {{"Left", Left}, {"Center", Center}, {"Right", Right}, {"Top", Top}, {"Bottom", Bottom}});
}

enum class SpeechType { Default, Exclamation, Thinking, Narrator, Electric, Exclamation_no_tail };

constexpr auto EnumNames(SpeechType) {
  using enum SpeechType;
  return std::to_array<EnumName<SpeechType>>({{"Default", Default},
                                              {"Exclamation", Exclamation},
                                              {"Thinking", Thinking},
                                              {"Narrator", Narrator},
                                              {"Electric", Electric},
                                              {"Exclamation_no_tail", Exclamation_no_tail}});
}

/// Its second part is "bossfight". A scene with such an action is never skipped.
[[nodiscard]] bool IsBossFightActionId(std::string_view actionId);

/// A character on stage.
struct OrvikPlotPointImageActorData final : cranwork::IPlotPointActorData {
  std::string _name;
  /// "standard" asks for what the player has put on the character, and "standard.forced" for itself.
  std::string _costume;
  std::string _animation;
  /// A point of the background.
  std::string _position;
  bool _flip = false;

  [[nodiscard]] bool isNarrator() const { return _name == "narrator"; }
  /// Not at the position "none".
  [[nodiscard]] bool isOnStage() const;
  void Describe(Fields& f) override;
  [[nodiscard]] std::shared_ptr<cranwork::IPlotPointActorData> Clone() const override;
};

struct OrvikPlotPointSpeechBubbleActorData final : cranwork::IPlotPointActorData {
  struct I18NText {
    std::string _english;
    std::string _portuguese;

    void Describe(Fields& f);
  };

  /// The point whose figure speaks.
  std::string _position;
  SpeechType _speechType = SpeechType::Default;
  I18NText _text;

  void Describe(Fields& f) override;
  [[nodiscard]] std::shared_ptr<cranwork::IPlotPointActorData> Clone() const override;
};

struct OrvikPlotPointFrameData final : cranwork::IPlotPointFrameData {
  std::string _sceneryTemplate;
  Pan _panPosition = Pan::Left;
  std::vector<std::shared_ptr<const OrvikPlotPointImageActorData>> _imageActorData;
  std::vector<std::shared_ptr<const OrvikPlotPointSpeechBubbleActorData>> _speechBubbleActorData;

  /// With a new id, and nothing in it.
  [[nodiscard]] static std::shared_ptr<OrvikPlotPointFrameData> Create();

  [[nodiscard]] bool isOverTown() const { return _sceneryTemplate == IN_GAME_SCENERY_NAME; }
  [[nodiscard]] const OrvikPlotPointImageActorData* GetActor(std::string_view name) const;
  /// The characters, then the bubbles.
  [[nodiscard]] cranwork::ActorRecords actors() const override;
  [[nodiscard]] cranwork::ActorRecords CombineActors() const { return actors(); }
  void Describe(Fields& f) override;

  void SetScenery(std::string name) { _sceneryTemplate = std::move(name); }
  void SetPanPosition(Pan pan) { _panPosition = pan; }
  /// To the list of its kind; a record of another kind is ignored.
  void AddActor(const std::shared_ptr<const cranwork::IPlotPointActorData>& actor);
  /// The first time it is in the list of its kind.
  void DeleteActor(const std::shared_ptr<const cranwork::IPlotPointActorData>& actor);
  void ClearActors();
};

/// Ties a sequence to a stage, for its memento.
struct OrvikPlotPointStageData final : cranwork::StaticData {
  std::string _plotPointSequenceId;
  std::string _associatedStageId;
  bool _playOnMemento = false;

  void Describe(Fields& f) override;
};

/// The player has agreed to the boss fight.
struct OrvikAscensionConfirmedActivationConditionData final : cranwork::IPlotPointActivationConditionData {
  void Watch(cranwork::PlotPointActivationCondition& condition) const override;
};

/// A sequence has ended, in a replay too.
struct OrvikPlotPointCompletedActivationConditionData final : cranwork::IPlotPointActivationConditionData {
  std::string _plotPointSequenceId;

  void Describe(Fields& f) override;
  void Watch(cranwork::PlotPointActivationCondition& condition) const override;
};

}  // namespace qf::game
