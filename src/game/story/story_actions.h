#pragma once

#include <string>

#include "cranwork/story/plot_point_action.h"

// What a frame of the game's scenes can make happen. In a replay, those that would change the game step aside.
namespace qf::game {

using StoryAction = std::shared_ptr<cranwork::BasePlotPointAction>;

struct OrvikNextFramePlotPointActionData final : cranwork::NextFramePlotPointActionData {};

/// Pans to a pan point of the background.
struct OrvikPanPlotPointActionData final : cranwork::WaitPlotPointActionData {
  std::string _panKey;

  void Describe(Fields& f) override;
  [[nodiscard]] StoryAction CreateAction(cranwork::BasePlotPointController& controller) const override;
};

struct OrvikStageOpeningPlotPointActionData final : cranwork::IPlotPointActionData {
  [[nodiscard]] StoryAction CreateAction(cranwork::BasePlotPointController& controller) const override;
};

struct OrvikInformationScreenPlotPointActionData final : cranwork::IPlotPointActionData {
  /// The middle of "screen.information.….title" and ".description".
  std::string _localizationKey;
  std::string _resource;

  void Describe(Fields& f) override;
  [[nodiscard]] StoryAction CreateAction(cranwork::BasePlotPointController& controller) const override;
};

/// Asks in the story's words whether the device may ask for leave to notify. Passed over where it may not.
struct OrvikPromptNotificationScreenPlotPointActionData final : cranwork::IPlotPointActionData {
  /// Names the prompt's picture.
  std::string mCharacterId;
  std::string m_descriptionKey;

  void Describe(Fields& f) override;
  [[nodiscard]] StoryAction CreateAction(cranwork::BasePlotPointController& controller) const override;
};

/// Always rolls with seed 0, so one record always grants the same.
struct OrvikRewardPlotPointActionData final : cranwork::IPlotPointActionData {
  std::string _rewardId;

  void Describe(Fields& f) override;
  [[nodiscard]] StoryAction CreateAction(cranwork::BasePlotPointController& controller) const override;
};

/// The second part of its id must be "bossfight", or the scene can be skipped, and the stage with it never ends.
struct OrvikBossFightPlotPointActionData final : cranwork::IPlotPointActionData {
  std::string _enemyId;
  std::string _playerId;

  void Describe(Fields& f) override;
  [[nodiscard]] StoryAction CreateAction(cranwork::BasePlotPointController& controller) const override;
};

/// Shows the friends ranking over the scene, without a climb.
struct OrvikCoolKidsListPlotPointActionData final : cranwork::IPlotPointActionData {
  [[nodiscard]] StoryAction CreateAction(cranwork::BasePlotPointController& controller) const override;
};

/// Ends the main story, for now, with its closing card.
struct OrvikStoryEndPlotPointActionData final : cranwork::IPlotPointActionData {
  [[nodiscard]] StoryAction CreateAction(cranwork::BasePlotPointController& controller) const override;
};

/// On the last frame of a stage's closing scene: shows the ranking, hands over the memento, and loads the next stage.
struct OrvikNextStagePlotPointActionData final : cranwork::IPlotPointActionData {
  [[nodiscard]] StoryAction CreateAction(cranwork::BasePlotPointController& controller) const override;
};

}  // namespace qf::game
