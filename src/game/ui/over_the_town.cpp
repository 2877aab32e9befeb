/*
 * Answers each question by asking an injected service afresh, so nothing here can go stale. A
 * service that is not bound gives a null pointer and the answer false, which spares callers a
 * check of their own.
 */
#include "game/ui/over_the_town.h"

#include "game/services/tutorials.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/ui/quit_game_listener.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {

bool OverTheTown::ScreenShown() const {
  const ScreenManager* screens = m_screens.get();
  return screens && screens->AnyScreenShown();
}

bool OverTheTown::LessonActive() const {
  const ITutorialManager* lessons = m_lessons.get();
  return lessons && lessons->HasActiveTutorial();
}

bool OverTheTown::StoryShown() const {
  const IStoryActivity* story = m_story.get();
  return story && (story->IsPlaying() || story->HasQueuedSequences());
}

bool OverTheTown::Celebrating() const {
  const FeedbackManager* celebrations = m_celebrations.get();
  return celebrations && celebrations->IsPlaying();
}

}  // namespace qf::game
