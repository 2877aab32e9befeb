#pragma once

#include <optional>
#include <string_view>

#include "engine/inject/injected.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace qf {
class Button;
}  // namespace qf

namespace qf::cranwork {
class Content;
class GeneratorEntity;
class IEventManager;
}  // namespace qf::cranwork

namespace qf::game {

struct ActiveContent;
class ITutorialManager;
class PardelCamera;
class SettingsManager;
class TutorialPointer;
struct GeneratorPanelManager;

/// Idle hints on the first stages of the main game: after a few seconds without anything useful done and with no
/// lesson queued, the pointer's light hint goes to a generator button that serves an open goal (collect, or add a
/// unit), and the town scrolls to it. The hint stays until that button is tapped; when the town has been moved off it
/// (by a lesson, or a drag) and a few more seconds pass without anything useful done, the town scrolls back to it. A
/// component of the scene "Game".
class SoftTutorialManager final : public Component {
 public:
  static constexpr std::string_view SOFT_TUTORIAL_DELAY = "soft_tutorial_delay";
  static constexpr std::string_view SOFT_TUTORIAL_MAX_STAGE = "soft_tutorial_max_stage";
  /// The test runs on every this many frames.
  static constexpr int kFramesBetweenTests = 15;

  /// The hint's tap: marks activity and ends the hint.
  void CompleteSoftTutorial();

  [[nodiscard]] bool isActive() const { return m_isActive; }

 private:
  enum class Hint { Collect, AddUnits };

  void OnCreated() override;
  void OnStart() override;
  void OnFrame() override;

  void MarkActivity();
  [[nodiscard]] bool MayHint() const;
  /// Brings the town back to the hinted button once it lies out of sight; ends a hint whose button is gone.
  void KeepHintInSight();
  void TryHint(Hint hint);
  [[nodiscard]] double Now() const;

  Injected<TutorialPointer> m_tutorialPointer{this};
  Injected<ITutorialManager> m_tutorialManager{this};
  Injected<cranwork::Content> m_content{this};
  Injected<GeneratorPanelManager> m_generatorPanelManager{this};
  Injected<PardelCamera> m_pardelCamera{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<ActiveContent> m_activeContent{this};

  /// Idle seconds before a hint.
  float m_delay = 4;
  bool m_isActive = false;
  Handle<Button> m_hinted;
  /// Since when the hinted button has been out of sight, in seconds of the device's clock.
  std::optional<double> m_outOfSightSince;
  bool m_isCollectGoal = false;
  bool m_isAddFriendsGoal = false;
  bool m_isBuyGeneratorGoal = false;
  /// The highest stage index, from 0, with hints.
  int m_stageIndex = 0;
  /// The last activity, in seconds of the device's clock.
  double m_lastShowTime = 0;
};

}  // namespace qf::game
