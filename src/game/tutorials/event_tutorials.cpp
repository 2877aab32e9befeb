/*
 * Runs the guided tour of an event and the lesson that points the player to the starter event.
 * EventTutorial goes from the soft counter to the hard one, the milestone panel, the reward screen
 * and a collector, and each step after the first waits for the end of the frame. SkipTutorial is
 * its main way out: it takes m_finishCallback out before calling it, so a second call does
 * nothing. Subscriptions are kept in m_handlers and ended on both ways out. StarterEventSteps
 * gives the same balloon lesson to two bases, and StarterEventTutorials queues the local one.
 */
#include "game/tutorials/event_tutorials.h"

#include "base/log.h"
#include "cranwork/economy/collector.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/story/story_events.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/scene/node.h"
#include "engine/scene/routine.h"
#include "engine/scene/scenes.h"
#include "engine/ui/button.h"
#include "game/goals/event_milestone_panel.h"
#include "game/hud/bottom_notifications.h"
#include "game/live_events/content_event_manager.h"
#include "game/live_events/event_balloon.h"
#include "game/live_events/event_reward_screen.h"
#include "game/model/active_content.h"
#include "game/model/game_signals.h"
#include "game/services/live_events_service.h"
#include "game/services/prefs_manager.h"
#include "game/store/ui_store_screen.h"
#include "game/story/scene_files.h"
#include "game/tutorials/tutorial_pointer.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/ui_currency.h"
#include "game/world/collector_panel.h"
#include "game/world/generator_panel_manager.h"

namespace qf::game {
namespace {

/// Story scenes of a lesson wait for leave to play.
void PermitStory(Container& scene) {
  scene.Resolve<cranwork::DependencyContainer>()
      .Resolve<cranwork::IEventManager>()
      .Send<cranwork::PlotPointSetPlaybackAvailabilityEvent>(true);
}

}  // namespace

// EventTutorial.

UICurrency* EventTutorial::Counter(std::string_view name) const {
  // Searched by name at each call, so no pointer to a counter is kept across frames; callers must
  // expect null.
  Node* node = app().scenes().root().Find(name);
  return node ? node->Get<UICurrency>() : nullptr;
}

// Does nothing if the counter, its shop button or the store component is missing, so callers may
// pass a counter untested. A step turns its counter's shop off, and the next step turns it on
// again.
void EventTutorial::SetShopRaycast(UICurrency* counter, bool on) {
  Button* shop = counter ? counter->UiStoreButton() : nullptr;
  auto* store = shop ? shop->node().Get<UIStoreButton>() : nullptr;
  if (!store) return;
  on ? store->ActivateRaycast() : store->DeactivateRaycast();
}

void EventTutorial::PlayEventStep(int step) {
  PermitStory(container());
  // The most particular scene wins, and only one is played. For the id "fair.2" and step 3 the
  // names tried are tutorial_fair.2_step_03, tutorial_fair_step_03 and tutorial_event_step_03. An
  // id without a dot gives the same name twice, and if no scene exists the step goes on in
  // silence.
  const std::string& id = m_content->instanceId();
  const std::string first = id.substr(0, id.find('.'));
  for (const std::string& name : {id, first.empty() ? std::string("event") : first, std::string("event")}) {
    const std::string prefix = "tutorial_" + name + "_step_";
    const std::string scene = prefix + (step < 10 ? "0" : "") + std::to_string(step);
    if (m_plotPointDataProvider && m_plotPointDataProvider->Has(scene)) return PlayPlotPoint(scene);
  }
}

void EventTutorial::TutorialAction(FinishCallback finishCallback) {
  // Ends what an earlier run may have left subscribed, so that one signal is not handled twice.
  m_handlers.End();
  m_handlers += app().signalBus().Subscribe<OnEndEventSignal>([this] { SkipTutorial(); });
  m_uiEventMilestonePanel = app().scenes().Find<UIEventMilestonePanel>();
  if (m_uiEventMilestonePanel) m_uiEventMilestonePanel->EnableTutorialButton(false);
  const veltrane::Event* current = m_events->GetCurrentEventEdition(m_content->staticDataId());
  // Kept as a copy, because Step04 reads the edition several taps later, when the service's
  // pointer may no longer be good.
  m_currentEvent = current ? std::optional(*current) : std::nullopt;
  Button& skip = m_bottomNotificationsHelper->SkipTutorialButton();
  if (m_content->instanceId() != MAIN_GAME_CONTENT_ID) skip.node().SetActive(true);
  // From here on the lesson can be skipped: SkipTutorial returns at once while this is empty.
  m_finishCallback = std::move(finishCallback);
  m_handlers += skip.onClick().Subscribe([this] { SkipTutorial(); });

  UICurrency* soft = Counter("softCounter");
  m_softCurrencyButton = soft ? &soft->TutorialButton() : nullptr;
  PlayEventStep(0);
  SetShopRaycast(soft, false);
  if (soft) soft->ActivateTutorialButton();
  if (m_softCurrencyButton) MoveCameraTo(m_softCurrencyButton->node());
  // SkipTutorial stands where the card lessons pass finishCallback, because leaving this tour also
  // means taking down the skip button, the counters' tutorial buttons and the subscriptions.
  PointAt(
      m_softCurrencyButton, [this] { Step01(m_finishCallback); }, [this] { SkipTutorial(); });
}

void EventTutorial::Step01(const FinishCallback& finishCallback) {
  Later(EndOfFrame(), [this, finishCallback] {
    SetShopRaycast(Counter("softCounter"), true);
    UICurrency* hard = Counter("hardCounter");
    m_hardCurrencyButton = hard ? &hard->TutorialButton() : nullptr;
    PlayEventStep(1);
    SetShopRaycast(hard, false);
    if (hard) hard->ActivateTutorialButton();
    PointAt(
        m_hardCurrencyButton, [this, finishCallback] { Step02(finishCallback); }, [this] { SkipTutorial(); });
  });
}

void EventTutorial::Step02(const FinishCallback& finishCallback) {
  Later(EndOfFrame(), [this, finishCallback] {
    SetShopRaycast(Counter("hardCounter"), true);
    if (UICurrency* soft = Counter("softCounter")) soft->DeactivateTutorialButton();
    // The panel was looked up when the tour began and may be missing from the scene; the rest of
    // the tour starts from it, so the lesson finishes.
    if (!m_uiEventMilestonePanel) {
      LogWarning("Panel object not found!");
      return Finish(finishCallback);
    }
    PlayEventStep(2);
    PointAt(
        &m_uiEventMilestonePanel->EventInfoButton(), [this, finishCallback] { Step03(finishCallback); },
        [this] { SkipTutorial(); }, &m_uiEventMilestonePanel->GoalBar());
  });
}

void EventTutorial::Step03(const FinishCallback& finishCallback) {
  Later(EndOfFrame(), [this, finishCallback] {
    auto* screen = m_screenManager->TryGetScreen<EventRewardScreen>();
    if (!screen) return SkipTutorial();
    PointAt(
        &screen->GotItButton(), [this, finishCallback] { Step04(finishCallback); }, [this] { SkipTutorial(); },
        &screen->node());
    if (UICurrency* soft = Counter("softCounter")) soft->DeactivateTutorialButton();
    // The skip button is offered only up to the reward screen; the steps after it are left by way
    // of the pointer or the event's end.
    m_bottomNotificationsHelper->SkipTutorialButton().node().SetActive(false);
  });
}

void EventTutorial::Step04(const FinishCallback& finishCallback) {
  Later(EndOfFrame(), [this, finishCallback] {
    // The remaining time is explained for the starter edition alone, and only with a panel to
    // point at. Any other event goes straight on to the collector.
    if (!m_currentEvent || m_currentEvent->id != OrvikPlayerEventsService::kStarterEdition ||
        !m_uiEventMilestonePanel) {
      return Step05(finishCallback);
    }
    PlayEventStep(3);
    m_uiEventMilestonePanel->EnableTutorialButton(true);
    // Step05 is given SkipTutorial as its finish here, so that the panel's tutorial button,
    // enabled just above, is switched off again even if there is no collector to point at.
    PointAt(
        &m_uiEventMilestonePanel->TutorialTimeButtonRemains(), [this] { Step05([this] { SkipTutorial(); }); },
        [this] { SkipTutorial(); }, &m_uiEventMilestonePanel->TimeContainer(), nullptr, false);
  });
}

void EventTutorial::Step05(const FinishCallback& finishCallback) {
  Later(EndOfFrame(), [this, finishCallback] {
    CollectorPanel* panel = nullptr;
    // Stops at the first collector that can collect, whether or not it has a panel; without one
    // the lesson finishes below.
    for (const auto& collector : m_content->collectorEntities()) {
      if (!collector || !collector->CanCollect()) continue;
      if (const auto* found = m_generatorPanelManager->CollectorPanels.Find(collector->modifiableId()))
        panel = found->get();
      break;
    }
    if (!panel) return Finish(finishCallback);
    PlayEventStep(4);
    PointAt(
        &panel->CollectButton(), [this] { SkipTutorial(); }, [this] { SkipTutorial(); });
    MoveCameraTo(panel->CollectButton().node());
  });
}

void EventTutorial::Finish(const FinishCallback& finishCallback) {
  // Ended before the callback runs, so that nothing it sets off comes back through these
  // subscriptions.
  m_handlers.End();
  if (finishCallback) finishCallback();
}

void EventTutorial::SkipTutorial() {
  // The skip button, the event's end and the pointer can all lead here; only the first to arrive
  // gets past this line.
  if (!m_finishCallback) return;
  m_tutorialPointer->ClearCallback();
  m_tutorialPointer->CleanUpAndDispose();
  m_bottomNotificationsHelper->SkipTutorialButton().node().SetActive(false);
  DeactivateRaycasts();
  m_handlers.End();
  // The member is emptied before the callback is called, so a call to SkipTutorial from within it
  // stops at the test above.
  std::exchange(m_finishCallback, nullptr)();
  if (m_uiEventMilestonePanel) m_uiEventMilestonePanel->EnableTutorialButton(false);
}

void EventTutorial::DeactivateRaycasts() {
  for (const std::string_view name : {"softCounter", "hardCounter"}) {
    if (UICurrency* counter = Counter(name)) counter->DeactivateTutorialButton();
  }
}

// The starter event's lessons.

template <class Base>
void StarterEventSteps<Base>::FirstStep(const FinishCallback& finishCallback) {
  // Base is a template argument, so its members are found only through this->, and Find needs the
  // template keyword; plain names would not compile.
  this->Later(EndOfFrame(), [this, finishCallback] {
    auto* manager = this->app().scenes().template Find<ContentEventManager>();
    EventBalloonData* balloon =
        manager ? manager->TryGetBalloonByEventId(OrvikPlayerEventsService::kStarterEdition) : nullptr;
    if (!balloon) return EndTutorial(finishCallback);
    PermitStory(this->container());
    // Played as soon as the balloon exists, even if the event is not happening at the moment; only
    // the pointing needs it to be.
    this->PlayPlotPointStep("tutorial_event_starter_maingame_step_", 0);
    if (balloon->eventState() != EventState::IsHappening) return EndTutorial(finishCallback);
    this->PointAt(
        &balloon->button(), [this, finishCallback] { SecondStep(finishCallback); },
        [this, finishCallback] { EndTutorial(finishCallback); });
  });
}

template <class Base>
void StarterEventSteps<Base>::SecondStep(const FinishCallback& finishCallback) {
  // The balloon is the only control taught, so the tap is followed by one frame's wait and the
  // end.
  this->Later(EndOfFrame(), [this, finishCallback] { EndTutorial(finishCallback); });
}

template <class Base>
void StarterEventSteps<Base>::EndTutorial(const FinishCallback& finishCallback) {
  // A local lesson is marked as done however it ends, even if no balloon was found; an empty key
  // writes nothing. The branch is dropped at compile time for a base that is not a LocalTutorial,
  // so that base needs no prefsKey.
  if constexpr (std::derived_from<Base, LocalTutorial>) {
    if (!this->prefsKey().empty()) m_prefsManager->Set(this->prefsKey(), true);
  }
  finishCallback();
}

// The template's bodies are in this source file, so each base must be instantiated here for other
// files to link against; a new base needs a line of its own.
template class StarterEventSteps<BaseTutorial>;
template class StarterEventSteps<LocalTutorial>;

void StarterEventTutorials::QueueStarterEventTutorial() {
  // This member is what owns the lesson, as the queue gets only a weak pointer to it.
  m_tutorial = std::make_shared<LocalStarterEventTutorial>(app().scenes().container(),
                                                           std::string(LocalStarterEventTutorial::kLocalId),
                                                           std::string(LocalStarterEventTutorial::kDoneKey));
  auto& manager = container().Resolve<ITutorialManager>();
  // A scene that has gone takes the lesson along, and its place in the queue is given up.
  manager.AddTutorial(std::string(LocalStarterEventTutorial::kLocalId),
                      [&manager, tutorial = std::weak_ptr(m_tutorial)] {
                        // The lock also keeps the lesson alive for the length of the call.
                        if (const auto running = tutorial.lock()) return running->ActiveLocalTutorial();
                        manager.RemoveTutorial(std::string(LocalStarterEventTutorial::kLocalId));
                      });
}

}  // namespace qf::game
