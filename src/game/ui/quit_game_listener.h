#pragma once

#include "engine/scene/component.h"

namespace qf::game {

class ITutorialManager;
class ScreenManager;

/// Bound by the story, for those below it that must keep out of the way.
class IStoryActivity {
 public:
  virtual ~IStoryActivity() = default;
  [[nodiscard]] virtual bool IsPlaying() const = 0;
  /// Whether a scene is waiting for its turn.
  [[nodiscard]] virtual bool HasQueuedSequences() const { return false; }
};

/// Offers to quit when the back key is pressed and nothing else wants it.
class QuitGameListener final : public Component {
 public:
  static constexpr const char* QUIT_TITLE = "screen.generic.quit_game.title";
  static constexpr const char* QUIT_MESSAGE = "screen.generic.quit_game.description";

 private:
  void OnStart() override;
  void OnFrame() override;
  [[nodiscard]] bool IsBusy() const;

  Injected<ScreenManager> m_screenManager{this};
  Injected<ITutorialManager> m_tutorials{this};
  Injected<IStoryActivity> m_story{this};
  std::int64_t m_lockedUntilFrame = 0;
};

}  // namespace qf::game
