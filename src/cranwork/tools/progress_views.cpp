#include "cranwork/tools/progress_views.h"

#include <algorithm>

#include "base/format.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/content_events.h"
#include "cranwork/progression/goal.h"
#include "cranwork/progression/goal_events.h"
#include "cranwork/progression/stage.h"
#include "cranwork/progression/stage_events.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace qf::cranwork {

void CanvasAscendView::Describe(Fields& f) {
  f("_ascendButton", _ascendButton);
  f("_progressSlider", _progressSlider);
  f("_progressText", _progressText);
}

void CanvasAscendView::OnCreated() {
  if (_ascendButton) {
    lifetime() += _ascendButton->onClick().Subscribe([this] {
      if (_content) _content->BeginAscension();
    });
  }
}

void CanvasAscendView::Initialize(DependencyContainer& container) {
  auto& events = container.Resolve<IEventManager>();
  _subscriptions += events.Subscribe<AscensionAvailableEvent>([this] { UpdateProgressSlider(); });
  _subscriptions += events.Subscribe<ContentInitializedEvent>(
      [this](const ContentInitializedEvent& event) { _content = event.content(); });
  _subscriptions += events.Subscribe<StageInitializedEvent>([this] { UpdateProgressSlider(); });
  _subscriptions += events.Subscribe<ClaimGoalPlayerEvent>([this] { UpdateProgressSlider(); });
}

void CanvasAscendView::Cleanup() {
  _content = nullptr;
  _subscriptions.End();
}

void CanvasAscendView::UpdateProgressSlider() {
  if (!_content || !_content->currentStage()) return;
  const Stage& stage = *_content->currentStage();
  const auto completed = static_cast<float>(stage.stageSavedData().GetNumberOfCompletedGoals());
  const auto required = static_cast<float>(stage.stageData()._numberOfGoalsRequired);
  if (_progressSlider)
    _progressSlider->SetValueWithoutNotify(required > 0 ? std::clamp(completed / required, 0.0f, 1.0f) : 1);
  SetText(_progressText, Format("{0}/{1}", std::min(completed, required), required));
  if (_ascendButton) _ascendButton->SetInteractable(stage.CanAscend());
}

void CanvasGoalView::Describe(Fields& f) {
  f("_button", _button);
  f("_goalTitle", _goalTitle);
  f("_goalReward", _goalReward);
  f("_progressSlider", _progressSlider);
}

void CanvasGoalView::OnCreated() {
  if (_button) {
    lifetime() += _button->onClick().Subscribe([this] {
      if (!_stage) return;
      if (const auto goal = _stage->GetActiveGoal(_trackIndex)) _stage->ClaimGoal(*goal);
    });
  }
}

void CanvasGoalView::Initialize(int trackIndex, std::shared_ptr<Stage> stage, DependencyContainer& container) {
  _eventManager = &container.Resolve<IEventManager>();
  _trackIndex = trackIndex;
  _stage = std::move(stage);
  UpdateGoal(_stage->GetActiveGoal(_trackIndex));
  _subscriptions += _eventManager->Subscribe<CreateGoalPlayerEvent>([this](const CreateGoalPlayerEvent& event) {
    if (_stage && event.goal && event.goal == _stage->GetActiveGoal(_trackIndex)) UpdateGoal(event.goal);
  });
}

void CanvasGoalView::Cleanup() {
  _subscriptions.End();
  _goalSubscriptions.End();
  _stage = nullptr;
  _goal = nullptr;
}

void CanvasGoalView::UpdateGoal(std::shared_ptr<Goal> goal) {
  _goalSubscriptions.End();
  _goal = std::move(goal);
  if (!_goal) return node().SetActive(false);
  node().SetActive(true);
  SetText(_goalTitle, Format("Goal ID: {0}", _goal->goalData().id()));
  SetText(_goalReward, Format("Reward ID: {0}", _goal->goalData()._rewardId));
  ShowProgress();
  _goalSubscriptions += _eventManager->Subscribe<ProgressGoalPlayerEvent>([this] { ShowProgress(); }, _goal);
  _goalSubscriptions += _eventManager->Subscribe<ClaimGoalPlayerEvent>(
      [this] {
        _goalSubscriptions.End();
        node().SetActive(false);
      },
      _goal);
}

void CanvasGoalView::ShowProgress() {
  if (_progressSlider) _progressSlider->SetValueWithoutNotify(_goal->normalizedProgress());
  if (_button) _button->SetInteractable(_goal->canClaim());
}

}  // namespace qf::cranwork
