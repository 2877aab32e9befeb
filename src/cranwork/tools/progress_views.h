#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "cranwork/runtime/timer_subscription.h"
#include "cranwork/tools/canvas_view.h"

namespace qf {
class Slider;
}  // namespace qf

// The sample front end's views of progress: the goals of the stage, the bar toward ascension, the live events and
// their milestones, and the two panels a host may place, for a timer trunk and for trades.
namespace qf::cranwork {

class Content;
class DependencyContainer;
class EventContentService;
class IEntityController;
class EventSettings;
class Goal;
class IEventManager;
class ITimerService;
class Main;
class Milestone;
class Stage;
class TimerTrunk;
class Trade;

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

/// One milestone of the event content being played, and how far it has come.
class CanvasMilestoneView final : public CanvasView {
 public:
  void Describe(Fields& f) override;
  void Initialize(std::shared_ptr<Milestone> milestone, IEventManager& eventManager);
  void Cleanup() override;

 private:
  void UpdateMilestone(double current);

  Handle<Text> _milestoneTitle;
  Handle<Text> _milestoneReward;
  Handle<Slider> _progressSlider;
  Handle<Text> _progressText;
  std::shared_ptr<Milestone> _milestone;
  Lifetime _subscriptions;
};

/// One live event: start it, end it, enter it, and claim its rewards once it is over. Its bar follows the clock
/// while the entry is shown and the event runs.
class CanvasEventView final : public CanvasView, public ITimerListener {
 public:
  void Describe(Fields& f) override;
  void Initialize(std::shared_ptr<EventSettings> settings, Main& main, IEventManager& eventManager,
                  EventContentService& eventContentService, ITimerService& timerService);
  void Cleanup() override;

  [[nodiscard]] TimerSubscription* timerSubscription() override {
    return _timerSubscription ? &*_timerSubscription : nullptr;
  }
  [[nodiscard]] float progression() const { return _progression; }
  void UpdateProgression(float fraction) override;
  void OnTimerEnded(std::int64_t count) override;

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void ArmTimer();
  void UpdateButtonStates();
  void UpdateProgressSlider();
  void StartTimer();
  void EndTimer();
  [[nodiscard]] bool isComplete() const;

  Handle<Text> _eventTitleText;
  Handle<Button> _enterEventButton;
  Handle<Button> _startEventButton;
  Handle<Button> _endEventButton;
  Handle<Slider> _timerSlider;
  Handle<Button> _claimRewardsButton;
  Handle<Text> _errorText;
  std::optional<TimerSubscription> _timerSubscription;
  float _progression = 0;
  ITimerService* _timerService = nullptr;
  IEventManager* _eventManager = nullptr;
  EventContentService* _eventContentService = nullptr;
  std::shared_ptr<EventSettings> _eventSettings;
  Main* _main = nullptr;
  std::string _eventContentId;
  Lifetime _subscriptions;
};

/// Shown inside an event content: the time the event has left, ending it early, and the way back.
class CanvasReturnToMainContentView final : public CanvasView, public ITimerListener {
 public:
  void Describe(Fields& f) override;
  void Initialize(Main& main, std::string mainContentId, std::shared_ptr<EventSettings> settings,
                  ITimerService& timerService);
  void Cleanup() override;

  [[nodiscard]] TimerSubscription* timerSubscription() override {
    return _timerSubscription ? &*_timerSubscription : nullptr;
  }
  [[nodiscard]] float progression() const { return _progression; }
  void UpdateProgression(float fraction) override;
  void OnTimerEnded(std::int64_t count) override;

 protected:
  void OnCreated() override;
  void OnEnabled() override;

 private:
  void UpdateButtonStates();

  Handle<Button> _returnToMainContentButton;
  Handle<Button> _endEventButton;
  Handle<Slider> _timerSlider;
  std::optional<TimerSubscription> _timerSubscription;
  float _progression = 0;
  ITimerService* _timerService = nullptr;
  Main* _main = nullptr;
  std::string _mainContentId;
  std::shared_ptr<EventSettings> _eventSettings;
};

/// A timer trunk's countdown, its claim, and a button that runs the countdown out at once.
class CanvasTimerTrunkView final : public CanvasView {
 public:
  void Describe(Fields& f) override;
  /// Reports a timed reward that is not a `TimerTrunk`, and then does nothing.
  void Initialize(std::shared_ptr<IEntityController> timedReward, DependencyContainer& container);
  void Cleanup() override;

 private:
  void OnFrame() override;
  void ResetUI();
  void DisableUI();
  void TrunkAvailable();
  void TrunkStarted();
  void OnAutoCompleteButton();

  std::shared_ptr<TimerTrunk> _trunk;
  ITimerService* _timerService = nullptr;
  Lifetime _subscriptions;
  Lifetime _clicks;
  Handle<Text> _trunkText;
  Handle<Button> _autoCompleteButton;
  Handle<Button> _claimButton;
  Handle<Slider> _progressSlider;
  Handle<Text> _timeRemainingText;
};

/// Offers one trade of a pool after each cooldown, until it is accepted or rejected.
class CanvasTradeView final : public CanvasView, public ITimerListener {
 public:
  void Describe(Fields& f) override;
  /// A cooldown of 0 or less is reported and taken as 1 ms.
  void Initialize(std::vector<std::shared_ptr<Trade>> trades, Millis cooldown, DependencyContainer& container);
  void Cleanup() override;

  [[nodiscard]] float progression() const { return _progression; }
  [[nodiscard]] Millis cooldownDuration() const { return _cooldownDuration; }
  [[nodiscard]] TimerSubscription* timerSubscription() override {
    return _timerSubscription ? &*_timerSubscription : nullptr;
  }
  void UpdateProgression(float fraction) override;
  void OnTimerEnded(std::int64_t count) override;

 protected:
  void OnCreated() override;

 private:
  bool RefreshTrade();
  void Reset();

  std::vector<std::shared_ptr<Trade>> _tradePool;
  ITimerService* _timerService = nullptr;
  std::shared_ptr<Trade> _activeTrade;
  Lifetime _subscriptions;
  Handle<Text> _tradeText;
  Handle<Button> _acceptButton;
  Handle<Button> _rejectButton;
  Handle<Slider> _timerSlider;
  float _progression = 0;
  Millis _cooldownDuration = 1;
  std::optional<TimerSubscription> _timerSubscription;
};

}  // namespace qf::cranwork
