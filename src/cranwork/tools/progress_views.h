#pragma once

#include <memory>

#include "base/lifetime.h"
#include "cranwork/tools/canvas_view.h"

namespace qf {
class Slider;
}  // namespace qf

// The sample front end's views of progress: the goals of the stage, and the bar toward ascension.
namespace qf::cranwork {

class Content;
class DependencyContainer;
class Goal;
class IEventManager;
class Stage;

/// The completed goals out of those required, and the button that ascends.
class CanvasAscendView final : public CanvasView {
 public:
  void Describe(Fields& f) override;
  void Initialize(DependencyContainer& container);
  void Cleanup() override;

 protected:
  void OnCreated() override;

 private:
  void UpdateProgressSlider();

  std::shared_ptr<Content> _content;
  Lifetime _subscriptions;
  Handle<Button> _ascendButton;
  Handle<Slider> _progressSlider;
  Handle<Text> _progressText;
};

/// One goal slot of the stage, and its claim button. It hides while the slot holds no goal.
class CanvasGoalView final : public CanvasView {
 public:
  void Describe(Fields& f) override;
  void Initialize(int trackIndex, std::shared_ptr<Stage> stage, DependencyContainer& container);
  void Cleanup() override;

 protected:
  void OnCreated() override;

 private:
  void UpdateGoal(std::shared_ptr<Goal> goal);
  void ShowProgress();

  std::shared_ptr<Stage> _stage;
  std::shared_ptr<Goal> _goal;
  int _trackIndex = 0;
  IEventManager* _eventManager = nullptr;
  Lifetime _subscriptions;
  Lifetime _goalSubscriptions;
  Handle<Button> _button;
  Handle<Text> _goalTitle;
  Handle<Text> _goalReward;
  Handle<Slider> _progressSlider;
};

}  // namespace qf::cranwork
