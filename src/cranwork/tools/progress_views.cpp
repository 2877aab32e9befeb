/*
 * Links interface widgets to ascension, goals, milestones, live events, timer trunks and trades.
 * `Describe` lists the widget handles, `Initialize` hands over the model objects and subscribes to
 * game events, and the handlers re-read the model and redraw the widgets. Clicks travel the other
 * way: they call into the model, and much of the display then changes through the events that
 * follow. Click handlers outlive `Cleanup`, so they test their pointers when clicked. Views with a
 * countdown also register themselves with the timer service, and must have built their
 * `_timerSubscription` before they do. Buttons and sliders may be unbound, which is why their
 * handles are tested before use.
 */
#include "cranwork/tools/progress_views.h"

#include <algorithm>
#include <random>

#include "base/format.h"
#include "base/log.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/trade.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/content_events.h"
#include "cranwork/progression/event_content.h"
#include "cranwork/progression/event_content_service.h"
#include "cranwork/progression/event_settings.h"
#include "cranwork/progression/goal.h"
#include "cranwork/progression/goal_events.h"
#include "cranwork/progression/live_event_events.h"
#include "cranwork/progression/milestone.h"
#include "cranwork/progression/stage.h"
#include "cranwork/progression/stage_events.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/progression/timer_trunk_events.h"
#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/main.h"
#include "cranwork/runtime/timer_service.h"
#include "cranwork/tools/number_formatter.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace qf::cranwork {

void CanvasAscendView::Describe(Fields& f) {
  f("_ascendButton", _ascendButton);
  f("_progressSlider", _progressSlider);
  f("_progressText", _progressText);
}

// The click handler belongs to `lifetime()` rather than `_subscriptions`, so it survives
// `Cleanup`. It reads `_content` at the moment of the click, and a click does nothing before
// content has arrived or after it has been dropped.
void CanvasAscendView::OnCreated() {
  if (_ascendButton) {
    lifetime() += _ascendButton->onClick().Subscribe([this] {
      if (_content) _content->BeginAscension();
    });
  }
}

// Nothing is drawn here. `_content` is set by `ContentInitializedEvent`, and until then the other
// three handlers leave `UpdateProgressSlider` at its first line. Storing the content does not
// redraw either; the next stage, claim or ascension event does.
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

// Both bar and text stop at the requirement: 3 goals of 4 fill the bar to 0.75, while 6 of 4 fill
// it to 1 and the text counts 4 out of 4. The button follows `CanAscend`, not the bar.
void CanvasAscendView::UpdateProgressSlider() {
  if (!_content || !_content->currentStage()) return;
  const Stage& stage = *_content->currentStage();
  const auto completed = static_cast<float>(stage.stageSavedData().GetNumberOfCompletedGoals());
  const auto required = static_cast<float>(stage.stageData()._numberOfGoalsRequired);
  // A stage that requires no goals shows a full bar, and the test also avoids dividing by zero.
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

// The active goal is looked up again on each click, so the claim goes to whatever the stage
// currently holds on this track. With no stage or no active goal the click is ignored.
void CanvasGoalView::OnCreated() {
  if (_button) {
    lifetime() += _button->onClick().Subscribe([this] {
      if (!_stage) return;
      if (const auto goal = _stage->GetActiveGoal(_trackIndex)) _stage->ClaimGoal(*goal);
    });
  }
}

// `stage` must not be null, as it is used at once. `_eventManager` has to be set before
// `UpdateGoal`, which subscribes through it. If the track has no active goal the node starts
// hidden, and the subscription made here shows it when one is created.
void CanvasGoalView::Initialize(int trackIndex, std::shared_ptr<Stage> stage, DependencyContainer& container) {
  _eventManager = &container.Resolve<IEventManager>();
  _trackIndex = trackIndex;
  _stage = std::move(stage);
  UpdateGoal(_stage->GetActiveGoal(_trackIndex));
  _subscriptions += _eventManager->Subscribe<CreateGoalPlayerEvent>([this](const CreateGoalPlayerEvent& event) {
    // Goals created on other tracks arrive here too; comparing with this track's active goal
    // filters them out.
    if (_stage && event.goal && event.goal == _stage->GetActiveGoal(_trackIndex)) UpdateGoal(event.goal);
  });
}

void CanvasGoalView::Cleanup() {
  _subscriptions.End();
  _goalSubscriptions.End();
  _stage = nullptr;
  _goal = nullptr;
}

// Shows `goal`, or hides the node when it is null. The previous goal's subscriptions end first, so
// that its events can no longer redraw a view that now shows another goal.
void CanvasGoalView::UpdateGoal(std::shared_ptr<Goal> goal) {
  _goalSubscriptions.End();
  _goal = std::move(goal);
  if (!_goal) return node().SetActive(false);
  node().SetActive(true);
  SetText(_goalTitle, Format("Goal ID: {0}", _goal->goalData().id()));
  SetText(_goalReward, Format("Reward ID: {0}", _goal->goalData()._rewardId));
  ShowProgress();
  _goalSubscriptions += _eventManager->Subscribe<ProgressGoalPlayerEvent>([this] { ShowProgress(); }, _goal);
  // A claimed goal hides the view, which stays hidden until `UpdateGoal` receives the track's next
  // goal.
  _goalSubscriptions += _eventManager->Subscribe<ClaimGoalPlayerEvent>(
      [this] {
        _goalSubscriptions.End();
        node().SetActive(false);
      },
      _goal);
}

// Needs a non-null `_goal`. `UpdateGoal` calls it after its null test, and `Cleanup` ends the
// progress subscription before it drops the goal.
void CanvasGoalView::ShowProgress() {
  if (_progressSlider) _progressSlider->SetValueWithoutNotify(_goal->normalizedProgress());
  if (_button) _button->SetInteractable(_goal->canClaim());
}

void CanvasMilestoneView::Describe(Fields& f) {
  f("_milestoneTitle", _milestoneTitle);
  f("_milestoneReward", _milestoneReward);
  f("_progressSlider", _progressSlider);
  f("_progressText", _progressText);
}

// The saved progress is drawn by hand at the end, because the event reports later changes and not
// the amount already reached.
void CanvasMilestoneView::Initialize(std::shared_ptr<Milestone> milestone, IEventManager& eventManager) {
  _milestone = std::move(milestone);
  _subscriptions += eventManager.Subscribe<MilestoneProgressEvent>(
      [this](const MilestoneProgressEvent& event) { UpdateMilestone(event.currentProgression); }, _milestone);
  SetText(_milestoneTitle, _milestone->milestoneData().id());
  SetText(_milestoneReward, "Reward ID: " + _milestone->milestoneData()._rewardId);
  UpdateMilestone(_milestone->milestoneSavedData().progress());
}

void CanvasMilestoneView::Cleanup() { _subscriptions.End(); }

// The bar takes its fraction from the milestone itself, while the text uses the amount passed in,
// capped at the target: 120 towards a target of 100 is written as 100 out of 100.
void CanvasMilestoneView::UpdateMilestone(double current) {
  if (_progressSlider) _progressSlider->SetValueWithoutNotify(_milestone->normalizedProgress());
  const double target = _milestone->milestoneData()._targetAmount;
  SetText(_progressText, NumberFormatter::FormatDouble(std::min(current, target), 0, 2) + " / " +
                             NumberFormatter::FormatDouble(target, 0, 2));
}

void CanvasEventView::Describe(Fields& f) {
  f("_eventTitleText", _eventTitleText);
  f("_enterEventButton", _enterEventButton);
  f("_startEventButton", _startEventButton);
  f("_endEventButton", _endEventButton);
  f("_timerSlider", _timerSlider);
  f("_claimRewardsButton", _claimRewardsButton);
  f("_errorText", _errorText);
}

// Starting and ending only pass the current timestamp to the settings. The buttons and the bar are
// not touched here; they change when `EventStartedEvent` or `EventEndedEvent` comes back for this
// content id.
void CanvasEventView::OnCreated() {
  if (_startEventButton) {
    lifetime() += _startEventButton->onClick().Subscribe([this] {
      if (_eventSettings) _eventSettings->StartEvent(_timerService->timestamp());
    });
  }
  if (_endEventButton) {
    lifetime() += _endEventButton->onClick().Subscribe([this] {
      if (_eventSettings) _eventSettings->EndEvent(_timerService->timestamp());
    });
  }
  if (_enterEventButton) {
    lifetime() += _enterEventButton->onClick().Subscribe([this] {
      if (!_main) return;
      // Starting the event content cleans this entry up, so the id is taken first.
      const std::string id = _eventContentId;
      _main->StartGame(id);
      CranworkLog::Log("Debug: Switching to Content " + id);
    });
  }
  if (_claimRewardsButton) {
    lifetime() += _claimRewardsButton->onClick().Subscribe([this] {
      if (_eventContentService) _eventContentService->ClaimRewards(_eventContentId);
    });
  }
}

void CanvasEventView::Initialize(std::shared_ptr<EventSettings> settings, Main& main, IEventManager& eventManager,
                                 EventContentService& eventContentService, ITimerService& timerService) {
  _eventSettings = std::move(settings);
  _main = &main;
  _eventManager = &eventManager;
  _eventContentService = &eventContentService;
  _timerService = &timerService;
  _eventContentId = _eventSettings->eventSettingsData()._eventContentId;
  SetText(_eventTitleText, "Event Content ID: " + _eventContentId);
  // A countdown left from an earlier `Initialize` must go, since `StartTimer` takes the presence
  // of `_timerSubscription` as the sign that this event has one.
  _timerSubscription.reset();
  // A saved start time above zero on an event that is not complete means that it was already
  // started, so its countdown is rebuilt without waiting for `EventStartedEvent`.
  if (_eventSettings->eventSettingsSavedData().timeStartedInMilliseconds() > 0 && !isComplete()) ArmTimer();
  _subscriptions +=
      eventManager.Subscribe<ClaimEventRewardsPlayerEvent>([this](const ClaimEventRewardsPlayerEvent& event) {
        if (!event.eventSettings || event.eventSettings->eventSettingsData()._eventContentId != _eventContentId) return;
        UpdateProgressSlider();
        UpdateButtonStates();
      });
  _subscriptions += eventManager.Subscribe<EventStartedEvent>([this](const EventStartedEvent& event) {
    if (event.eventContentId != _eventContentId) return;
    // Arming comes before `UpdateProgressSlider`, because `StartTimer` does nothing while
    // `_timerSubscription` is empty.
    ArmTimer();
    UpdateButtonStates();
    UpdateProgressSlider();
  });
  _subscriptions += eventManager.Subscribe<EventEndedEvent>([this](const EventEndedEvent& event) {
    if (event.eventContentId != _eventContentId) return;
    UpdateButtonStates();
    UpdateProgressSlider();
  });
  // The zero has to come first: for a completed event `UpdateProgressSlider` then sets the bar to
  // 1, which the opposite order would wipe out.
  UpdateProgression(0);
  UpdateProgressSlider();
  UpdateButtonStates();
}

void CanvasEventView::Cleanup() {
  _subscriptions.End();
  EndTimer();
}

bool CanvasEventView::isComplete() const { return _eventSettings->eventSettingsSavedData().isComplete(); }

// The countdown is built from the saved start time and not from the current timestamp, so opening
// the panel again does not restart the event's clock.
void CanvasEventView::ArmTimer() {
  const EventSettings& settings = *_eventSettings;
  _timerSubscription.emplace(settings.eventSettingsData().eventDurationInMilliseconds(),
                             settings.eventSettingsSavedData().timeStartedInMilliseconds(), /*loop=*/false);
}

// The buttons follow the event's stages: start while it has no start time and is not complete,
// enter and end while it is active, claim once the service allows it. The error text covers the
// remaining case, a completed event with nothing to claim.
void CanvasEventView::UpdateButtonStates() {
  const EventSettingsSavedData& saved = _eventSettings->eventSettingsSavedData();
  const bool claimable = _eventContentService->CanClaimRewards(_eventContentId);
  if (_startEventButton)
    _startEventButton->node().SetActive(!saved.isComplete() && saved.timeStartedInMilliseconds() == 0);
  if (_endEventButton) _endEventButton->node().SetActive(_eventSettings->isActive());
  if (_enterEventButton) _enterEventButton->node().SetActive(_eventSettings->isActive());
  if (_claimRewardsButton) _claimRewardsButton->node().SetActive(claimable);
  if (!_errorText) return;
  const bool missed = saved.isComplete() && !claimable;
  _errorText->node().SetActive(missed);
  if (missed) {
    // Nothing to claim has two causes, told apart here: the rewards were already taken, or they
    // were never earned.
    _errorText->SetText(saved.areRewardsClaimed() ? "Rewards have been claimed!"
                                                  : "Did not meet requirements for rewards!");
  }
}

// A running event keeps its present fraction and goes on with the timer. A completed one leaves
// the timer first and is then pinned at 1.
void CanvasEventView::UpdateProgressSlider() {
  if (!isComplete()) return StartTimer();
  EndTimer();
  UpdateProgression(1);
}

// An event that is inactive or has no countdown is skipped silently, so callers need not check its
// state.
void CanvasEventView::StartTimer() {
  if (_eventSettings->isActive() && _timerSubscription) _timerService->Subscribe(*this);
}

// `OnDisabled` can lead here before `Initialize` has supplied a timer service, hence the test.
void CanvasEventView::EndTimer() {
  if (_timerService) _timerService->Unsubscribe(*this);
}

void CanvasEventView::UpdateProgression(float fraction) {
  _progression = fraction;
  if (_timerSlider) _timerSlider->SetValueWithoutNotify(fraction);
}

// Running out fills the bar and stops the timer, but does not end the event or change the buttons;
// those wait for `EventEndedEvent`.
void CanvasEventView::OnTimerEnded(std::int64_t) {
  UpdateProgression(1);
  _timerService->Unsubscribe(*this);
}

// Takes up the countdown that `OnDisabled` stopped, and refreshes buttons that may be out of date.
// The test covers a node enabled before `Initialize`.
void CanvasEventView::OnEnabled() {
  if (!_eventSettings || !_eventContentService) return;
  UpdateButtonStates();
  UpdateProgressSlider();
}

void CanvasEventView::OnDisabled() { EndTimer(); }

void CanvasReturnToMainContentView::Describe(Fields& f) {
  f("_returnToMainContentButton", _returnToMainContentButton);
  f("_endEventButton", _endEventButton);
  f("_timerSlider", _timerSlider);
}

void CanvasReturnToMainContentView::OnCreated() {
  if (_endEventButton) {
    lifetime() += _endEventButton->onClick().Subscribe([this] {
      if (!_eventSettings) return;
      // This view subscribes to no event about the end, so the handler itself fills the bar, hides
      // the button and leaves the timer.
      _eventSettings->EndEvent(_timerService->timestamp());
      UpdateProgression(1);
      _endEventButton->node().SetActive(false);
      _timerService->Unsubscribe(*this);
    });
  }
  if (_returnToMainContentButton) {
    lifetime() += _returnToMainContentButton->onClick().Subscribe([this] {
      if (!_main) return;
      // The id is copied because `Cleanup` clears `_mainContentId`, and the log line still needs
      // it after `StartGame`.
      const std::string id = _mainContentId;
      _main->StartGame(id);
      CranworkLog::Log("Debug: Switching to Content " + id);
    });
  }
}

// `settings` must not be null. The countdown is built and the bar set to 0 before the view joins
// the timer service, so the reset cannot overwrite progress reported by the timer.
void CanvasReturnToMainContentView::Initialize(Main& main, std::string mainContentId,
                                               std::shared_ptr<EventSettings> settings, ITimerService& timerService) {
  _main = &main;
  _mainContentId = std::move(mainContentId);
  _eventSettings = std::move(settings);
  _timerService = &timerService;
  _timerSubscription.emplace(_eventSettings->eventSettingsData().eventDurationInMilliseconds(),
                             _eventSettings->eventSettingsSavedData().timeStartedInMilliseconds(), /*loop=*/false);
  UpdateButtonStates();
  UpdateProgression(0);
  _timerService->Subscribe(*this);
}

// The view leaves the timer service before the service pointer and the countdown are dropped. The
// null test makes a second call, or one without `Initialize`, harmless. Clearing `_main` and
// `_eventSettings` also turns the click handlers off.
void CanvasReturnToMainContentView::Cleanup() {
  _main = nullptr;
  _mainContentId.clear();
  if (_timerService) _timerService->Unsubscribe(*this);
  _timerService = nullptr;
  _timerSubscription.reset();
  _eventSettings = nullptr;
}

void CanvasReturnToMainContentView::UpdateButtonStates() {
  if (_endEventButton) _endEventButton->node().SetActive(_eventSettings->isActive());
}

void CanvasReturnToMainContentView::OnEnabled() {
  if (_eventSettings) UpdateButtonStates();
}

void CanvasReturnToMainContentView::UpdateProgression(float fraction) {
  _progression = fraction;
  if (_timerSlider) _timerSlider->SetValueWithoutNotify(fraction);
}

void CanvasReturnToMainContentView::OnTimerEnded(std::int64_t) {
  UpdateProgression(1);
  _timerService->Unsubscribe(*this);
}

void CanvasTimerTrunkView::Describe(Fields& f) {
  f("_trunkText", _trunkText);
  f("_autoCompleteButton", _autoCompleteButton);
  f("_claimButton", _claimButton);
  f("_progressSlider", _progressSlider);
  f("_timeRemainingText", _timeRemainingText);
}

// Accepts any entity controller but works only with a `TimerTrunk`. A null or other type makes the
// cast yield null; the error is logged and the clicks and `OnFrame` then do nothing. Ending
// `_clicks` before wiring keeps a second `Initialize` from stacking handlers that would claim
// twice per click.
void CanvasTimerTrunkView::Initialize(std::shared_ptr<IEntityController> timedReward, DependencyContainer& container) {
  _trunk = std::dynamic_pointer_cast<TimerTrunk>(std::move(timedReward));
  if (!_trunk) {
    return LogError("TimerTrunk not found when attempting to initialize CanvasTimerTrunkView");
  }
  ResetUI();
  _timerService = &container.Resolve<ITimerService>();
  auto& events = container.Resolve<IEventManager>();
  // The buttons stay wired after `Cleanup`, and act on whichever trunk the panel holds.
  _clicks.End();
  if (_claimButton) {
    _clicks += _claimButton->onClick().Subscribe([this] {
      if (_trunk) _trunk->Claim();
    });
  }
  if (_autoCompleteButton) _clicks += _autoCompleteButton->onClick().Subscribe([this] { OnAutoCompleteButton(); });
  _subscriptions += events.Subscribe<TimerTrunkAvailableEvent>([this] { TrunkAvailable(); }, _trunk);
  _subscriptions += events.Subscribe<TimerTrunkStartEvent>([this] { TrunkStarted(); }, _trunk);
}

// `DisableUI` does not read `_trunk`, unlike `ResetUI`, so this also works when `Initialize` found
// no trunk.
void CanvasTimerTrunkView::Cleanup() {
  DisableUI();
  _subscriptions.End();
  _trunk = nullptr;
}

// Needs a trunk. The slider runs in milliseconds from 0 to the trunk's target duration, and its
// value is the time elapsed, not the time left.
void CanvasTimerTrunkView::ResetUI() {
  SetText(_trunkText, _trunk->timedRewardData().id());
  if (_progressSlider) {
    _progressSlider->SetRange(0, static_cast<float>(_trunk->targetDuration()));
    _progressSlider->SetValueWithoutNotify(0);
  }
  // `progressPercentage` is compared as a fraction, where 1 means finished. Claim and
  // auto-complete are opposites: exactly one of them is enabled.
  const bool claimable = _trunk->progressPercentage() >= 1;
  if (_claimButton) _claimButton->SetInteractable(claimable);
  if (_autoCompleteButton) _autoCompleteButton->SetInteractable(!claimable);
}

void CanvasTimerTrunkView::DisableUI() {
  SetText(_trunkText, "");
  SetText(_timeRemainingText, "");
  if (_progressSlider) {
    _progressSlider->SetRange(0, 0);
    _progressSlider->SetValueWithoutNotify(0);
  }
  if (_claimButton) _claimButton->SetInteractable(false);
  if (_autoCompleteButton) _autoCompleteButton->SetInteractable(false);
}

// `ResetUI` runs first because it empties the bar and sets the buttons by progress; the lines
// after it replace that with the finished state.
void CanvasTimerTrunkView::TrunkAvailable() {
  ResetUI();
  if (_claimButton) _claimButton->SetInteractable(true);
  if (_autoCompleteButton) _autoCompleteButton->SetInteractable(false);
  if (_progressSlider) {
    const auto target = static_cast<float>(_trunk->targetDuration());
    // A target of 5000 gives a range of 0 to 5000 with the value at 5000. A target of 0 would
    // leave a range without length, so 0 to 1 is used and the bar still shows full.
    _progressSlider->SetRange(0, target > 0 ? target : 1);
    _progressSlider->SetValueWithoutNotify(target > 0 ? target : 1);
  }
  // Written here because `OnFrame` stops updating the text as soon as the trunk can be claimed.
  SetText(_timeRemainingText, "0:00:00");
}

// The buttons are set outright after `ResetUI`, whatever the progress it has just read.
void CanvasTimerTrunkView::TrunkStarted() {
  ResetUI();
  if (_claimButton) _claimButton->SetInteractable(false);
  if (_autoCompleteButton) _autoCompleteButton->SetInteractable(true);
}

// The countdown is run out and its start moved back by as much, so that the trunk counts as due.
void CanvasTimerTrunkView::OnAutoCompleteButton() {
  if (!_trunk || !_timerService) return;
  _timerService->CompleteSubscription(*_trunk);
  // With the clock at 100000 and a duration of 30000 the start becomes 70000, so exactly one full
  // duration has passed.
  _trunk->timedRewardSavedData().Restart(_timerService->timestamp() - _trunk->timerSubscription()->duration());
}

// Runs only while the trunk cannot be claimed yet. With a target of 60000 and 15000 remaining, the
// slider stands at 45000.
void CanvasTimerTrunkView::OnFrame() {
  if (!_trunk || _trunk->CanClaim()) return;
  const Millis remaining = _trunk->durationRemaining();
  if (_progressSlider) _progressSlider->SetValueWithoutNotify(static_cast<float>(_trunk->targetDuration() - remaining));
  SetText(_timeRemainingText, TimeOfDay(remaining, 1));
}

void CanvasTradeView::Describe(Fields& f) {
  f("_tradeText", _tradeText);
  f("_acceptButton", _acceptButton);
  f("_rejectButton", _rejectButton);
  f("_timerSlider", _timerSlider);
}

// Accepting makes the trade before `Reset`, which clears `_activeTrade`. Rejecting goes straight
// to `Reset`; either way the offer is gone and a new cooldown begins.
void CanvasTradeView::OnCreated() {
  if (_acceptButton) {
    lifetime() += _acceptButton->onClick().Subscribe([this] {
      if (_activeTrade) _activeTrade->MakeTrade();
      Reset();
    });
  }
  if (_rejectButton) lifetime() += _rejectButton->onClick().Subscribe([this] { Reset(); });
}

// Sets up the pool and the cooldown but starts no countdown; the first one begins in `Reset`, when
// `StageInitializedEvent` arrives.
void CanvasTradeView::Initialize(std::vector<std::shared_ptr<Trade>> trades, Millis cooldown,
                                 DependencyContainer& container) {
  _tradePool = std::move(trades);
  // The cooldown drives a looping countdown, so a zero or negative value is raised to 1
  // millisecond after the warning.
  if (cooldown <= 0) {
    CranworkLog::LogWarning("Attempt to set CanvasTradeView.cooldownDuration to invalid value of 0 or less");
    cooldown = 1;
  }
  _cooldownDuration = cooldown;
  auto& events = container.Resolve<IEventManager>();
  _timerService = &container.Resolve<ITimerService>();
  _subscriptions += events.Subscribe<StageInitializedEvent>([this] { Reset(); });
  _subscriptions += events.Subscribe<CurrencyChangedEvent>([this](const CurrencyChangedEvent& event) {
    // Only the currency that the player pays with matters here. When its amount changes, the
    // accept button is brought into line with whether the trade is still valid.
    if (!_activeTrade || !event.currency() ||
        _activeTrade->inputCurrencyAmount().currencyId != event.currency()->instanceId())
      return;
    if (_acceptButton) _acceptButton->SetInteractable(_activeTrade->IsValid());
  });
}

// Leaving the timer service comes before its pointer is cleared. With the pointer null, a later
// click still clears the text and buttons through `Reset` but starts no new cooldown.
void CanvasTradeView::Cleanup() {
  if (_timerService) _timerService->Unsubscribe(*this);
  _subscriptions.End();
  _tradePool.clear();
  _timerService = nullptr;
  _activeTrade = nullptr;
}

// Withdraws the current offer and starts a full cooldown. The view leaves the service before the
// old countdown is replaced, and joins again with the new one.
void CanvasTradeView::Reset() {
  if (_acceptButton) _acceptButton->SetInteractable(false);
  if (_rejectButton) _rejectButton->SetInteractable(false);
  SetText(_tradeText, "No Trades Available");
  _activeTrade = nullptr;
  if (!_timerService) return;
  _timerService->Unsubscribe(*this);
  _timerSubscription.emplace(_cooldownDuration, /*loop=*/true);
  _timerService->Subscribe(*this);
}

void CanvasTradeView::UpdateProgression(float fraction) {
  _progression = fraction;
  if (_timerSlider) _timerSlider->SetValueWithoutNotify(fraction);
}

// With no possible trade, `Reset` starts another cooldown. Otherwise the timer stops, and the
// offer stays until it is accepted or rejected, or a stage is initialized.
void CanvasTradeView::OnTimerEnded(std::int64_t) {
  UpdateProgression(1);
  if (!RefreshTrade()) return Reset();
  _timerService->Unsubscribe(*this);
  if (_acceptButton) _acceptButton->SetInteractable(true);
  if (_rejectButton) _rejectButton->SetInteractable(true);
}

// Asks each trade in the pool to work out its amounts and picks one at random among those that
// succeed. Returns false, with `_activeTrade` unchanged, when none does.
bool CanvasTradeView::RefreshTrade() {
  // The seed is the low 32 bits of the timestamp, so the same timestamp and the same candidates
  // lead to the same choice.
  std::mt19937 random(static_cast<std::uint32_t>(_timerService->timestamp()));
  std::vector<std::shared_ptr<Trade>> candidates;
  for (const auto& trade : _tradePool) {
    // The generator yields unsigned 32-bit numbers. Dropping one bit keeps the result within a
    // non-negative `int32_t`: 4294967295 becomes 2147483647. Trades that fail use up a draw as
    // well, so the order of the pool affects the outcome.
    if (trade->CalculateCurrencyAmounts(static_cast<std::int32_t>(random() >> 1))) candidates.push_back(trade);
  }
  // Must come before the choice below, where `size() - 1` on an empty list would wrap round to a
  // huge index.
  if (candidates.empty()) return false;
  // Both bounds are inclusive, so three candidates give an index from 0 to 2.
  _activeTrade = candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(random)];
  const CurrencyAmount& input = _activeTrade->inputCurrencyAmount();
  const CurrencyAmount& output = _activeTrade->outputCurrencyAmount();
  SetText(_tradeText, Format("Last Timer Found Trade: {0} of {1} for {2} of {3}", input.currencyAmount,
                             input.currencyId, output.currencyAmount, output.currencyId));
  return true;
}

}  // namespace qf::cranwork
