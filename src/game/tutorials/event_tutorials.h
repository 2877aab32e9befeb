#pragma once

#include <optional>

#include "base/lifetime.h"
#include "game/tutorials/tutorial.h"
#include "veltrane/resources/events.h"

namespace qf {
class Button;
}

namespace qf::cranwork {
class Content;
}

namespace qf::game {

class BottomNotificationsHelper;
struct GeneratorPanelManager;
class OrvikPlayerEventsService;
class PrefsManager;
class ScreenManager;
class UICurrency;
class UIEventMilestonePanel;

/// The event's HUD, one step after another: its soft and hard currency, the panel's information, the event screen's
/// button, the starter event's time, and the first collector that is ready. Each step has its own story scene. Inside
/// an event it may be skipped; the event's end ends it.
class EventTutorial final : public Tutorial<EventTutorialData> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
  void Step01(const FinishCallback& finishCallback);
  void Step02(const FinishCallback& finishCallback);
  void Step03(const FinishCallback& finishCallback);
  void Step04(const FinishCallback& finishCallback);
  void Step05(const FinishCallback& finishCallback);
  /// Ends the run at once and counts it; a second call does nothing.
  void SkipTutorial();
  /// The scene of the step under the content's id, its id's first part, or "event": the first that exists.
  void PlayEventStep(int step);
  void DeactivateRaycasts();
  /// The run has ended without `SkipTutorial`: only the end's and the skip button's handlers go.
  void Finish(const FinishCallback& finishCallback);

  [[nodiscard]] UICurrency* Counter(std::string_view name) const;
  static void SetShopRaycast(UICurrency* counter, bool on);

  Injected<BottomNotificationsHelper> m_bottomNotificationsHelper{this};
  Injected<cranwork::Content> m_content{this};
  Injected<GeneratorPanelManager> m_generatorPanelManager{this};
  Injected<OrvikPlayerEventsService> m_events{this};
  Injected<ScreenManager> m_screenManager{this};

  std::optional<veltrane::Event> m_currentEvent;
  UIEventMilestonePanel* m_uiEventMilestonePanel = nullptr;
  Button* m_softCurrencyButton = nullptr;
  Button* m_hardCurrencyButton = nullptr;
  FinishCallback m_finishCallback;
  /// The end's and the skip button's handlers, for one run.
  Lifetime m_handlers;
};

/// Points at the starter event's balloon once that event has begun in the main game; the balloon's own tap opens the
/// event. Both kinds below take these steps.
template <class Base>
class StarterEventSteps : public Base {
 public:
  using Base::Base;
  using typename Base::FinishCallback;

 private:
  void TutorialAction(FinishCallback finishCallback) override { FirstStep(finishCallback); }
  void FirstStep(const FinishCallback& finishCallback);
  void SecondStep(const FinishCallback& finishCallback);
  /// The lesson that the event manager makes remembers under its key that it is done; one made from a record counts
  /// its runs as every kind does.
  void EndTutorial(const FinishCallback& finishCallback);

  Injected<PrefsManager> m_prefsManager{this};
};

/// The kind of a starter event's lesson in the game's data.
class StarterEventTutorial final : public Tutorial<StarterEventTutorialData, StarterEventSteps<BaseTutorial>> {
 public:
  using Tutorial::Tutorial;
};

/// The one that the event manager makes without a record, under a key that keeps it from coming back.
class LocalStarterEventTutorial final : public StarterEventSteps<LocalTutorial> {
 public:
  static constexpr std::string_view kLocalId = "starter_event_tutorial";
  static constexpr std::string_view kDoneKey = "starter_event_tutorial_done";

  using StarterEventSteps::StarterEventSteps;
};

/// Holds the local starter lesson for as long as the scene lives.
class StarterEventTutorials final : public Injectable, public IStarterEventTutorial {
 public:
  using Injectable::Injectable;

  void QueueStarterEventTutorial() override;

 private:
  std::shared_ptr<LocalStarterEventTutorial> m_tutorial;
};

}  // namespace qf::game
