/*
 * Runs the lessons of the goal panel. Claiming finds the goal's item by its track and points at
 * its reward after a pause; the two boss fight lessons start from the panel's ascend button, and
 * one goes on to the confirmation screen. Whatever must outlast a wait is held by a handle and
 * tested again afterwards, and a missing target ends the lesson.
 */
#include "game/tutorials/goal_tutorials.h"

#include <charconv>

#include "engine/scene/routine.h"
#include "engine/ui/button.h"
#include "game/boss_fight/boss_fight_dialogs.h"
#include "game/goals/goal_item.h"
#include "game/goals/goal_panel.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {
namespace {

/// The goal panel's first item on the track, which the record writes as a whole number.
GoalItem* ItemOnTrack(const UIGoalPanel& panel, std::string_view track) {
  int trackId = 0;
  const auto [end, error] = std::from_chars(track.data(), track.data() + track.size(), trackId);
  // The whole text has to be a number that fits an int: "12" gives 12, while "12a", " 12" and a
  // value out of range give no item.
  if (error != std::errc() || end != track.data() + track.size()) return nullptr;
  for (const Handle<GoalItem>& item : panel.GoalItems()) {
    // Empty handles are skipped; if two items share a track, the first wins.
    if (item && item->TrackId() == trackId) return item.get();
  }
  return nullptr;
}

/// The panel's ascend button, if it can be seen.
Button* ShownAscendButton(Container& scene) {
  auto* panel = scene.TryResolve<UIGoalPanel>();
  if (!panel) return nullptr;
  Button& ascend = panel->AscendButton();
  return ascend.node().isActive() ? &ascend : nullptr;
}

}  // namespace

void ClickToClaimGoalTutorial::TutorialAction(FinishCallback finishCallback) {
  auto* panel = container().TryResolve<UIGoalPanel>();
  if (!panel) return finishCallback();
  // May be empty; the test waits until after the pause, which also covers an item that goes away
  // meanwhile.
  Handle<GoalItem> item = ItemOnTrack(*panel, data()._goalTrack);
  Later(RealSeconds(2), [this, item, finishCallback] {
    // Read after the two seconds, so a goal completed during them still counts.
    if (!item || !item->IsCompleted()) return finishCallback();
    PointAt(&item->GoalItemClaimRewardContainer(), finishCallback, finishCallback);
  });
}

void ClickOnBossFightTutorial::TutorialAction(FinishCallback finishCallback) {
  Button* ascend = ShownAscendButton(container());
  if (!ascend) return finishCallback();
  // Fetched before the ascend button is tapped; if there is none by now, the lesson ends right
  // after that tap.
  m_bossFightConfirmationScreen = m_screenManager->TryGetScreen<BossFightConfirmationScreen>();
  PointAt(
      ascend, [this, finishCallback] { PointAtStartButton(finishCallback); }, finishCallback);
}

void ClickOnBossFightTutorial::PointAtStartButton(const FinishCallback& finishCallback) {
  if (!m_bossFightConfirmationScreen) return finishCallback();
  Later(EndOfFrame(), [this, finishCallback] {
    // Tested a second time, because the screen can go away while the frame ends.
    BossFightConfirmationScreen* screen = m_bossFightConfirmationScreen.get();
    if (!screen) return finishCallback();
    Button& start = screen->DoItButton();
    if (!start.node().isActive()) return finishCallback();
    PointAt(&start, finishCallback, finishCallback, &screen->node());
  });
}

void ClickOnBossFightSimpleTutorial::TutorialAction(FinishCallback finishCallback) {
  Button* ascend = ShownAscendButton(container());
  if (!ascend) return finishCallback();
  PointAt(ascend, finishCallback, finishCallback);
}

}  // namespace qf::game
