#pragma once

#include "engine/scene/component.h"

namespace qf::game {

class ScreenManager;

/// Bound by the tutorials, for those below them that must keep out of the way.
class ITutorialActivity {
 public:
  virtual ~ITutorialActivity() = default;
  [[nodiscard]] virtual bool HasActiveTutorials() const = 0;
};

/// Bound by the story, likewise.
class IStoryActivity {
 public:
  virtual ~IStoryActivity() = default;
  [[nodiscard]] virtual bool IsPlaying() const = 0;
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
  Injected<ITutorialActivity> m_tutorials{this};
  Injected<IStoryActivity> m_story{this};
  std::int64_t m_lockedUntilFrame = 0;
};

}  // namespace qf::game
