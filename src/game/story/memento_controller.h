#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/inject/injected.h"
#include "engine/scene/component.h"
#include "engine/scene/geometry.h"

namespace qf {
class Button;
class SignalBus;
class Text;
}  // namespace qf

namespace qf::cranwork {
class IEventManager;
class IStaticDataManager;
struct PlotPointSequenceData;
}  // namespace qf::cranwork

namespace qf::game {

class I18N;
class OrvikPlotPointDataProvider;
class OverlayController;
class PPController;
class PPManager;

/// The bar of a replay. Its node is on only while one runs.
class PPPlaybackPanel final : public Component {
 public:
  void Describe(Fields& f) override;

  Handle<Button> m_previousButton;
  Handle<Button> m_continueButton;
  Handle<Button> m_nextButton;
  Handle<Button> m_exitButton;
  Handle<Text> m_footerLabel;
  /// The scene's "Tap to continue", lifted by this much above the bar while the bar is shown. Optional.
  Handle<Node> m_tapHint;
  Vec2 m_tapHintLift;

 private:
  void OnEnabled() override;
  void OnDisabled() override;

  bool m_lifted = false;
};

/// A replay has reached the first frame of one of its scenes.
/// Sent by `MementoController`.
struct OnMementoSceneSignal {
  std::string stageId;
  int sequenceIndex = 0;
};

/// Replays the scenes of a stage that has been passed, through the usual queue. Actions that would change the game
/// step aside meanwhile.
class MementoController final : public Injectable {
 public:
  /// Of the bar's previous and next buttons.
  static constexpr Color DisabledColor{1, 0, 1, 1};
  static constexpr Color NormalColor{1, 1, 1, 1};

  using Injectable::Injectable;

  /// Until the last of its scenes has ended.
  [[nodiscard]] bool IsPlaying() const { return !m_sequences.empty(); }
  /// Refuses a stage that has no scene to replay.
  bool PlayMemento(const std::string& stageId);
  void HandleExitButton() { Leave(-1); }

 private:
  [[nodiscard]] int count() const { return static_cast<int>(m_sequences.size()); }
  void Queue(int index);
  void ShowBar();
  /// Fades the scene out. An index that is not a scene's ends the replay.
  void Leave(int nextIndex);
  void OnSequenceEnded(const cranwork::PlotPointSequenceData& sequence);

  Injected<SignalBus> m_signalBus{this};
  Injected<I18N> m_i18n{this};
  Injected<OverlayController> m_overlay{this};
  Injected<PPController> m_plotPointController{this};
  Injected<PPPlaybackPanel> m_playbackPanel{this};
  Injected<PPManager> m_plotPointManager{this};
  Injected<OrvikPlotPointDataProvider> m_plotPointDataProvider{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<cranwork::IStaticDataManager> m_staticData{this};

  std::vector<std::shared_ptr<cranwork::PlotPointSequenceData>> m_sequences;
  std::string m_currentAssociatedStageId;
  int m_currentSequenceIndex = 0;
  int m_nextSequenceIndex = 0;
  Lifetime m_whileOnScene;
  Lifetime m_whilePlaying;
};

}  // namespace qf::game
