#pragma once

#include "engine/inject/injected.h"

namespace qf::game {

class FeedbackManager;
class IStoryActivity;
class ITutorialManager;
class ScreenManager;

/// What may stand between the player and the town: a screen or dialog, a lesson, a story scene that plays or waits
/// for its turn, and a celebration. Whatever would draw the eye from them keeps still while one is there. One for
/// each "Game" scene; what the scene has not bound is never there.
class OverTheTown final : public Injectable {
 public:
  using Injectable::Injectable;

  [[nodiscard]] bool ScreenShown() const;
  /// Running, or waiting for its turn.
  [[nodiscard]] bool LessonActive() const;
  [[nodiscard]] bool StoryShown() const;
  [[nodiscard]] bool Celebrating() const;

  /// Any of them: the town does not have the player's whole attention.
  [[nodiscard]] bool Anything() const { return LessonActive() || AnythingButALesson(); }
  /// A screen, a scene or a celebration; a lesson lets what it does not point at go on.
  [[nodiscard]] bool AnythingButALesson() const { return ScreenShown() || StoryShown() || Celebrating(); }

 private:
  Injected<ScreenManager> m_screens{this};
  Injected<ITutorialManager> m_lessons{this};
  Injected<IStoryActivity> m_story{this};
  Injected<FeedbackManager> m_celebrations{this};
};

}  // namespace qf::game
