/*
 * Fills the sample front end from events of the running content. `CanvasMain` reads the databases
 * before the framework starts, then `InitializeUI` passes the container to `CanvasUI`, which
 * passes it on to the content, stage and ascension views. Those views mostly subscribe at that
 * point; their entries are built later, when content and stage events arrive. `CanvasUI` also
 * turns player events into dialogs. Teardown runs the other way: each view ends its subscriptions
 * and cleans up its entries, while the debug panel and the welcome-back dialog last until
 * `Terminate`.
 */
#include "cranwork/tools/canvas_ui.h"

#include <algorithm>

#include "base/format.h"
#include "base/json.h"
#include "base/text.h"
#include "cranwork/economy/boost.h"
#include "cranwork/economy/collector.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/modifier_manager.h"
#include "cranwork/economy/production_player_events.h"
#include "cranwork/economy/records.h"
#include "cranwork/economy/trade.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/content_events.h"
#include "cranwork/progression/event_content.h"
#include "cranwork/progression/event_content_service.h"
#include "cranwork/progression/event_settings.h"
#include "cranwork/progression/goal.h"
#include "cranwork/progression/goal_events.h"
#include "cranwork/progression/live_event_events.h"
#include "cranwork/progression/records.h"
#include "cranwork/progression/stage.h"
#include "cranwork/progression/stage_events.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/runtime_events.h"
#include "cranwork/runtime/static_data_manager.h"
#include "cranwork/runtime/timer_service.h"
#include "cranwork/runtime/user_events.h"
#include "cranwork/tools/canvas_dialogs.h"
#include "cranwork/tools/debug_tools.h"
#include "cranwork/tools/economy_views.h"
#include "cranwork/tools/producer_views.h"
#include "cranwork/tools/progress_views.h"
#include "cranwork/tools/sample_contexts.h"
#include "engine/application.h"
#include "engine/assets/assets.h"
#include "engine/render/text.h"
#include "engine/ui/child_order.h"

namespace qf::cranwork {
namespace {

// The break goes between lines only, and an empty list gives an empty string, which leaves the
// dialog's rewards heading with nothing under it.
std::string RewardLines(const std::vector<CurrencyAmount>& rewards) {
  std::vector<std::string> lines;
  for (const CurrencyAmount& reward : rewards)
    lines.push_back(Format("{0}: {1}", reward.currencyId, reward.currencyAmount));
  return Join(lines, "\n");
}

}  // namespace

void CanvasContentView::Initialize(DependencyContainer& container) {
  _dependencyContainer = &container;
  auto& events = container.Resolve<IEventManager>();
  // `_content` is set before the lists are filled because `PopulateCollectorViews` reads it. The
  // subscriptions added here go into `_contentSubscriptions`, apart from the outer ones, so that
  // clearing a content ends them while the view keeps listening for the next content.
  _subscriptions += events.Subscribe<ContentInitializedEvent>([this, &events](const ContentInitializedEvent& event) {
    _content = event.content();
    PopulateCurrencyViews();
    PopulateUpgradeableCurrencyViews();
    PopulateCollectorViews();
    _contentSubscriptions += events.Subscribe<CurrencyChangedEvent>([this](const CurrencyChangedEvent& changed) {
      // A change to a plain currency cannot affect the order of the cards, so it does not cause a
      // sort.
      if (std::dynamic_pointer_cast<UpgradeableCurrency>(changed.currency())) ReorderUpgradeableCurrencies();
    });
    _contentSubscriptions += events.Subscribe<ToggleAvailablePlayerEvent>([this] { ReorderUpgradeableCurrencies(); });
  });
  // Boosts are gathered again at each stage selection, unlike the other lists, which are filled
  // once for each content initialization.
  _subscriptions += events.Subscribe<StageSelectedEvent>([this] { PopulateBoostViews(); });
  _subscriptions += events.Subscribe<ClearContentPlayerEvent>([this] { _contentSubscriptions.End(); });
}

void CanvasContentView::Cleanup() {
  // Both lifetimes end before the entries are cleaned up, so no event can refill or reorder the
  // lists halfway through. The vectors keep their pointers afterwards.
  _subscriptions.End();
  _contentSubscriptions.End();
  for (CanvasBoostView* view : _boostViews) view->Cleanup();
  for (CanvasUpgradeableCurrencyView* view : _upgradeableCurrencyViews) view->Cleanup();
  for (CanvasCurrencyView* view : _currencyViews) view->Cleanup();
  for (CanvasCollectorView* view : _collectorViews) view->Cleanup();
  _content = nullptr;
}

void CanvasContentView::PopulateCurrencyViews() {
  // Cards have a list of their own. `typeid` compares the exact type of the object, so this leaves
  // out only currencies whose type is `UpgradeableCurrency` itself.
  auto currencies = _dependencyContainer->Resolve<CurrencyManager>().GetAllCurrencies<Currency>(
      [](const Currency& currency) { return typeid(currency) != typeid(UpgradeableCurrency); });
  if (currencies.empty()) return;
  // The loop below counts views, not currencies, so it relies on `CreateViews` returning no more
  // than it was asked for. The other lists are filled the same way.
  _currencyViews = CreateViews<CanvasCurrencyView>(static_cast<int>(currencies.size()));
  for (std::size_t i = 0; i < _currencyViews.size(); ++i)
    _currencyViews[i]->Initialize(currencies[i], *_dependencyContainer);
}

void CanvasContentView::PopulateUpgradeableCurrencyViews() {
  const auto cards = _dependencyContainer->Resolve<CurrencyManager>().GetAllCurrencies<UpgradeableCurrency>();
  if (cards.empty()) return;
  _upgradeableCurrencyViews = CreateViews<CanvasUpgradeableCurrencyView>(static_cast<int>(cards.size()));
  for (std::size_t i = 0; i < _upgradeableCurrencyViews.size(); ++i) {
    _upgradeableCurrencyViews[i]->Initialize(cards[i], *_dependencyContainer);
  }
  ReorderUpgradeableCurrencies();
}

void CanvasContentView::PopulateBoostViews() {
  const auto boosts = _dependencyContainer->Resolve<ModifierManager>().GetAllModifiersOfType<Boost>();
  if (boosts.empty()) return;
  // Another stage may be selected within the same content, so the entries of the previous
  // selection are released before new ones are bound.
  for (CanvasBoostView* view : _boostViews) view->Cleanup();
  _boostViews = CreateViews<CanvasBoostView>(static_cast<int>(boosts.size()));
  for (std::size_t i = 0; i < _boostViews.size(); ++i) _boostViews[i]->Initialize(boosts[i], *_dependencyContainer);
}

void CanvasContentView::PopulateCollectorViews() {
  const auto& collectors = _content->collectorEntities();
  _collectorViews = CreateViews<CanvasCollectorView>(static_cast<int>(collectors.size()));
  for (std::size_t i = 0; i < _collectorViews.size(); ++i) {
    _collectorViews[i]->Initialize(collectors[i], *_dependencyContainer);
  }
}

// The shown entries in their own order, ahead of any hidden one and of whatever else the list holds. In a content
// without cards the entries of the last one stay, cleaned up, and are left where they are.
void CanvasContentView::ReorderUpgradeableCurrencies() {
  if (_upgradeableCurrencyViews.empty() || !_upgradeableCurrencyViews.front()->node().parent()) return;
  // Gives null for a child that is no card entry, holds no card or is inactive. The sort treats
  // all of these alike.
  const auto shown = [](const Node& node) -> const CanvasUpgradeableCurrencyView* {
    const auto* view = node.Get<CanvasUpgradeableCurrencyView>();
    return view && view->holdsCard() && node.activeSelf() ? view : nullptr;
  };
  Node& list = *_upgradeableCurrencyViews.front()->node().parent();
  list.GetOrAdd<ChildOrder>().Sort([&](const Node& a, const Node& b) {
    const auto* first = shown(a);
    const auto* second = shown(b);
    // A shown entry goes before one that is not, and two that are not shown count as equal, which
    // keeps the ordering consistent. With children H (hidden), B and A, where A compares below B,
    // the result is A, B, H.
    if (!first || !second) return first && !second;
    return first->CompareTo(*second) < 0;
  });
}

void CanvasStageView::Describe(Fields& f) {
  f("_stageId", _stageId);
  f("_milestonesPanel", _milestonesPanel);
}

void CanvasStageView::Initialize(DependencyContainer& container, Main& main, std::string mainContentId) {
  _dependencyContainer = &container;
  _main = &main;
  _mainContentId = std::move(mainContentId);
  auto& events = container.Resolve<IEventManager>();
  _eventManager = &events;
  _eventContentService = &container.Resolve<EventContentService>();
  _timerService = &container.Resolve<ITimerService>();
  // `SetStage` decides between the event and the main layout from `_content`, so this event has to
  // arrive before the stage's. While `_content` is null, the stage is laid out as in a main
  // content.
  _subscriptions += events.Subscribe<ContentInitializedEvent>(
      [this](const ContentInitializedEvent& event) { _content = event.content(); });
  _subscriptions +=
      events.Subscribe<StageInitializedEvent>([this](const StageInitializedEvent& event) { SetStage(event.stage()); });
  // Entries let go of the old stage as soon as the ascension completes. The next
  // `StageInitializedEvent` binds them again.
  _subscriptions += events.Subscribe<AscensionCompletePlayerEvent>([this] { CleanupEntries(); });
}

void CanvasStageView::Cleanup() {
  CleanupEntries();
  if (_returnToMainContentView) _returnToMainContentView->Cleanup();
  _subscriptions.End();
  _main = nullptr;
  _content = nullptr;
  _stage = nullptr;
}

// The vectors are not emptied, so an entry's `Cleanup` can run twice, as when the view is torn
// down after an ascension with no new stage in between. It also reaches event entries that were
// never initialized because an event was running.
void CanvasStageView::CleanupEntries() {
  for (CanvasGoalView* view : _goalViews) view->Cleanup();
  for (CanvasGeneratorView* view : _generatorViews) view->Cleanup();
  for (CanvasEventView* view : _eventViews) view->Cleanup();
  for (CanvasMilestoneView* view : _milestoneViews) view->Cleanup();
}

void CanvasStageView::SetStage(std::shared_ptr<Stage> stage) {
  _stage = std::move(stage);
  SetText(_stageId, "Stage ID: " + _stage->stageData().id());
  if (const int slots = static_cast<int>(_stage->activeGoals().size()); slots > 0) {
    _goalViews = CreateViews<CanvasGoalView>(slots);
    // A goal entry is given its slot number and the stage rather than a goal, so it is tied to a
    // position among the active goals.
    for (int i = 0; i < std::ssize(_goalViews); ++i) _goalViews[i]->Initialize(i, _stage, *_dependencyContainer);
  }
  if (const auto& generators = _stage->generatorEntities(); !generators.empty()) {
    _generatorViews = CreateViews<CanvasGeneratorView>(static_cast<int>(generators.size()));
    for (std::size_t i = 0; i < _generatorViews.size(); ++i) {
      _generatorViews[i]->Initialize(generators[i], *_dependencyContainer);
    }
  }
  PopulateEventViews();
  PopulateBackToMainContentView();
  PopulateMilestoneViews();
}

void CanvasStageView::PopulateEventViews() {
  const auto settings = _eventContentService->GetAllEventSettings();
  _eventViews = CreateViews<CanvasEventView>(static_cast<int>(settings.size()));
  // Inside an event the entries are still created, one for each setting, but they stay hidden and
  // are not initialized: three settings give three inactive entries.
  const bool inEvent = dynamic_cast<const EventContent*>(_content.get()) != nullptr;
  for (std::size_t i = 0; i < _eventViews.size(); ++i) {
    _eventViews[i]->node().SetActive(!inEvent);
    if (!inEvent) {
      _eventViews[i]->Initialize(settings[i], *_main, *_eventManager, *_eventContentService, *_timerService);
    }
  }
}

void CanvasStageView::PopulateBackToMainContentView() {
  // An earlier stage may have switched this node off below, so the search has to reach inactive
  // nodes as well.
  _returnToMainContentView = node().FindInChildren<CanvasReturnToMainContentView>(Search::All);
  if (!_returnToMainContentView) return;
  const auto* eventContent = dynamic_cast<const EventContent*>(_content.get());
  if (!eventContent) return _returnToMainContentView->node().SetActive(false);
  const auto settings = _eventContentService->GetEventSettings(eventContent->staticDataId());
  _returnToMainContentView->node().SetActive(true);
  _returnToMainContentView->Initialize(*_main, _mainContentId, settings, *_timerService);
}

void CanvasStageView::PopulateMilestoneViews() {
  if (!_milestonesPanel) return;
  const auto* eventContent = dynamic_cast<const EventContent*>(_content.get());
  if (!eventContent) {
    // Drops the entries of an earlier event, so that `CleanupEntries` no longer touches them.
    _milestoneViews.clear();
    return _milestonesPanel->SetActive(false);
  }
  _milestonesPanel->SetActive(true);
  const auto& milestones = eventContent->milestones();
  _milestoneViews = CreateViews<CanvasMilestoneView>(static_cast<int>(milestones.size()));
  for (std::size_t i = 0; i < _milestoneViews.size(); ++i)
    _milestoneViews[i]->Initialize(milestones[i], *_eventManager);
}

void CanvasUI::Describe(Fields& f) {
  f("_ascendView", _ascendView);
  f("_contentView", _contentView);
  f("_stageView", _stageView);
  f("_eventsPanel", _eventsPanel);
  f("_dialog", _dialog);
}

// The ascension, content and stage views and the dialog are used without a check and must be
// assigned; `_eventsPanel` is optional. The subscriptions made here report results through the one
// dialog, which queues them when several arrive together.
void CanvasUI::Initialize(DependencyContainer& container, Main& main, const std::string& mainContentId) {
  using DialogId = CanvasGenericDialog::DialogId;
  _dependencyContainer = &container;
  _eventManager = &container.Resolve<IEventManager>();
  _eventContentService = &container.Resolve<EventContentService>();
  _contentView->Initialize(container);
  _stageView->Initialize(container, main, mainContentId);
  _ascendView->Initialize(container);

  auto& events = *_eventManager;
  _subscriptions += events.Subscribe<ContentInitializedEvent>([this](const ContentInitializedEvent& event) {
    // Ascension is offered outside events only, so its bar is hidden while an event content runs.
    _ascendView->node().SetActive(!dynamic_cast<const EventContent*>(event.content().get()));
    if (_eventsPanel) _eventsPanel->SetActive(!_eventContentService->GetAllEventSettings().empty());
  });
  _subscriptions +=
      events.Subscribe<IncrementGeneratorUnitPlayerEvent>([this](const IncrementGeneratorUnitPlayerEvent& event) {
        // Buying units that reach no new target shows nothing. Going from index 1 to 3 gives one
        // dialog, which names target 3 and lists all the rewards of the event.
        if (event.finalUnitTargetIndex <= event.startingUnitTargetIndex) return;
        _dialog->Show(DialogId::UnitTargetHit, "Unit Target Hit",
                      Format("Hit Target {0} for {1}\n\nRewards:\n{2}", event.finalUnitTargetIndex,
                             event.generatorEntity()->generatorEntityData().id(), RewardLines(event.rewardResults)));
      });
  _subscriptions += events.Subscribe<ClaimGoalPlayerEvent>([this](const ClaimGoalPlayerEvent& event) {
    _dialog->Show(DialogId::GoalClaimed, "Goal Claimed",
                  "Goal: " + event.goal->goalData().id() + "\n\nRewards:\n" + RewardLines(event.rewardResults));
  });
  _subscriptions += events.Subscribe<AscensionCompletePlayerEvent>([this](const AscensionCompletePlayerEvent& event) {
    // The dialog may stay open or queued longer than the content lives. A weak pointer neither
    // keeps the content alive nor dangles: if the content is gone, closing the dialog does
    // nothing.
    std::weak_ptr<Content> content = event.content;
    _dialog->Show(
        DialogId::Ascension, "Ascension Achieved",
        Format("Ascension score: {0} \n Rewards:\n{1}", event.ascensionScore, RewardLines(event.rewardResults)),
        "Next Stage", [content] {
          // Closing the dialog is what advances the stage. If the player has suppressed ascension
          // dialogs, `Show` still runs this callback, so progress does not stall.
          if (const auto running = content.lock()) running->AdvanceStage();
        });
  });
  _subscriptions += events.Subscribe<ClaimEventRewardsPlayerEvent>([this](const ClaimEventRewardsPlayerEvent& event) {
    // Without settings there is no event id to name, so the claim goes unreported.
    if (!event.eventSettings) return;
    _dialog->Show(DialogId::EventRewardsClaimed, "Event Rewards Claimed",
                  "Claimed Rewards for Event: " + event.eventSettings->eventSettingsData()._eventContentId +
                      "\n\nRewards:\n" + RewardLines(event.rewardResults));
  });
}

void CanvasUI::Cleanup() {
  // Ended first, so that nothing can open a dialog during teardown.
  _subscriptions.End();
  _ascendView->Cleanup();
  _contentView->Cleanup();
  _stageView->Cleanup();
  // `Clear` drops pending dialogs without running their callbacks, so tearing down the interface
  // does not advance a stage. It also forgets suppressed kinds, so these last no longer than one
  // run of the interface.
  _dialog->Clear();
  _eventManager = nullptr;
}

void CanvasMain::Describe(Fields& f) {
  MainComponent::Describe(f);
  f("_canvasUI", _canvasUI);
  f("_databases", _databases);
  f("_globalDatabase", _globalDatabase);
  f("_debugUI", _debugUI);
  f("_welcomeBackDialog", _welcomeBackDialog);
  f("_timerTrunkView", _timerTrunkView);
  f("_timerTrunkId", _timerTrunkId);
  f("_tradeView", _tradeView);
  f("_tradeCooldownInSeconds", _tradeCooldownInSeconds);
}

// The welcome-back dialog listens from the start, as the first catch-up comes with the first content.
void CanvasMain::Init() {
  MainComponent::Init();
  // The empty callback is allowed, as `Hide` checks for it: the host does nothing when this dialog
  // closes.
  if (_welcomeBackDialog) _welcomeBackDialog->Initialize(dependencyContainer(), {});
  _hosting += eventManager().Subscribe<CranworkInitializedEvent>([this] { StartHostedPanels(); });
}

// Everything hosted here is released before the base class terminates. The flag is cleared as it
// is read, so the debug panel is cleaned up only if it was started, and once for each start.
void CanvasMain::Terminate() {
  _hosting.End();
  if (_welcomeBackDialog) _welcomeBackDialog->CleanUp();
  if (_debugUI && std::exchange(_debugStarted, false)) _debugUI->Cleanup();
  MainComponent::Terminate();
}

// Once a content has started, its trunk has a saved record to count from.
void CanvasMain::StartHostedPanels() {
  if (!_timerTrunkView || _timerTrunkId.empty()) return;
  // A content without this record hides the panel and leaves `_trunkShown` as it was, so a panel
  // that was not started is not cleaned up.
  if (!context().Resolve<IStaticDataManager>().HasData<TimerTrunkData>(_timerTrunkId)) {
    return _timerTrunkView->node().SetActive(false);
  }
  const auto trunk = loaderService().LoadEntity<TimerTrunk, TimerTrunkData>(_timerTrunkId);
  trunk->Initialize();
  _timerTrunkView->node().SetActive(true);
  _timerTrunkView->Initialize(trunk, dependencyContainer());
  // Tells `CleanupUI` that the view was initialized and has to be cleaned up.
  _trunkShown = true;
}

std::unique_ptr<Context> CanvasMain::CreateContext(ContextEnvironment environment) {
  return std::make_unique<ExampleContext>(std::move(environment));
}

// The databases are in place before the base class starts. A named file that cannot be read
// throws, so the framework does not start with part of its data.
void CanvasMain::OnStart() {
  // The record types are registered before any parsing, since both the content databases and the
  // global one are read with this registry. It is local, so it serves only for the duration of
  // this call.
  RecordRegistry types;
  AddEconomyRecords(types);
  AddProgressionRecords(types);
  // Emptied first, so starting again does not append a second copy of each database.
  _entitiesDatabases.clear();
  for (const std::string& path : _databases) {
    const auto text = app().assets().Read(path);
    if (!text) throw Error(Format("There is no database {0}", path));
    _entitiesDatabases.push_back(FromJson<EntitiesDatabase>(Json::Parse(*text), {.types = &types, .strict = true}));
  }
  // Reset even when no path is given, so that a global database from an earlier start does not
  // linger.
  _globalEntitiesDatabase.reset();
  if (!_globalDatabase.empty()) {
    const auto text = app().assets().Read(_globalDatabase);
    if (!text) throw Error(Format("There is no database {0}", _globalDatabase));
    _globalEntitiesDatabase = FromJson<EntitiesDatabase>(Json::Parse(*text), {.types = &types, .strict = true});
  }
  MainComponent::OnStart();
}

// The debug panel starts once, when the first content's records are there to choose from.
void CanvasMain::InitializeUI() {
  // This method can run once for each content, while the panel has to start once. `exchange` sets
  // the flag and returns its old value, and it is not reached when there is no panel. `CleanupUI`
  // leaves the panel running; `Terminate` ends it.
  if (_debugUI && !std::exchange(_debugStarted, true)) _debugUI->Initialize(dependencyContainer());
  _canvasUI->Initialize(dependencyContainer(), *this, _defaultContentId);
  if (_tradeView) {
    // The cooldown is set in seconds but passed on in milliseconds: the default of 10 becomes
    // 10000.
    _tradeView->Initialize(loaderService().LoadAllEntitiesOfType<Trade, TradeData>(),
                           TimerUtil::SecondsToMilliseconds(_tradeCooldownInSeconds), dependencyContainer());
  }
}

void CanvasMain::CleanupUI() {
  _canvasUI->Cleanup();
  if (_tradeView) _tradeView->Cleanup();
  // The trunk's view is started by an event rather than by `InitializeUI`, so it may not be
  // running yet. Clearing the flag lets the next content start it afresh.
  if (_timerTrunkView && std::exchange(_trunkShown, false)) _timerTrunkView->Cleanup();
}

}  // namespace qf::cranwork
