/*
 * Declares three lessons, each tied to its record's type through `Tutorial` and entered through a
 * private `TutorialAction`.
 */
#pragma once

#include "engine/scene/handle.h"
#include "game/tutorials/tutorial.h"

// The lessons of the goal panel: claiming a goal, and going to the boss fight.
namespace qf::game {

class BossFightConfirmationScreen;
class ScreenManager;

class ClickToClaimGoalTutorial final : public Tutorial<ClickToClaimGoalTutorialData> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
};

// Two taps: the ascend button first, then the confirmation screen's start button.
class ClickOnBossFightTutorial final : public Tutorial<ClickOnBossFightTutorialData> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
  void PointAtStartButton(const FinishCallback& finishCallback);

  // Set by `TutorialAction` and read by `PointAtStartButton`, across a tap and a frame.
  Handle<BossFightConfirmationScreen> m_bossFightConfirmationScreen;
  Injected<ScreenManager> m_screenManager{this};
};

// Ends with the tap on the ascend button and needs no confirmation screen.
class ClickOnBossFightSimpleTutorial final : public Tutorial<ClickOnBossFightSimpleTutorialData> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
};

}  // namespace qf::game
