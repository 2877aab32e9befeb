/*
 * Turns scene requests and playback events into calls on a single player. A queued sequence, the
 * end of one while more are waiting, and playback becoming available all lead to PlayNextWhenIdle,
 * whose routine waits for the gacha screen and the feedback before it calls PlayNext. That resumes
 * an interrupted sequence first, and asks the manager for a new one only when the player holds
 * none.
 */
#pragma once

#include "engine/scene/component.h"
#include "game/ui/quit_game_listener.h"

namespace qf {
class SignalBus;
}

namespace qf::cranwork {
class Content;
class IEventManager;
class IVessaEventListener;
struct PlotPointSequenceData;
}  // namespace qf::cranwork

namespace qf::game {

class DevicePrefsUtility;
class FeedbackManager;
class MementoController;
class OrvikPlotPointDataProvider;
class PPController;
class PPManager;
class PPPlaybackPanel;

/// Plays the queued scenes, one at a time, whenever no reward is being shown. It binds itself, the player and the
/// replays in the container of "Game".
class PPMain final : public Installer, public IStoryActivity {
 public:
  void Describe(Fields& f) override;
  void InstallBindings(Container& container) override;

  [[nodiscard]] bool IsPlaying() const override;
  [[nodiscard]] bool HasQueuedSequences() const override;

 private:
  void OnCreated() override;
  void OnPlaybackAvailabilityChanged(bool canPlay);
  void OnSequenceEnded(const cranwork::PlotPointSequenceData& sequence);
  void QueueScene(const std::string& id);
  // Starts the routine also when nothing is queued but the player still holds a sequence.
  void PlayNextWhenIdle();
  Routine PlayWhenIdle();
  void PlayNext();
  // True only where the "skip_plot_points" preference exists, and never for a scene with a boss
  // fight action.
  [[nodiscard]] bool IsSkipped(const cranwork::PlotPointSequenceData& sequence) const;

  Handle<PPController> m_plotPointController;
  Handle<PPPlaybackPanel> m_playbackPanel;

  Injected<SignalBus> m_signalBus{this};
  Injected<DevicePrefsUtility> m_devicePrefs{this};
  Injected<FeedbackManager> m_feedbackManager{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<PPManager> m_plotPointManager{this};
  Injected<MementoController> m_mementoController{this};
  Injected<OrvikPlotPointDataProvider> m_plotPointDataProvider{this};
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<cranwork::IVessaEventListener> m_vessaEventListener{this};
};

}  // namespace qf::game
