#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "cranwork/host/main_component.h"
#include "cranwork/tools/canvas_dialogs.h"
#include "cranwork/tools/canvas_view.h"
#include "cranwork/tools/debug_tools.h"
#include "cranwork/tools/progress_views.h"

// The sample front end: plain widgets that show every entity of the running content and let a developer drive it.
namespace qf::cranwork {

class CanvasBoostView;
class CanvasCollectorView;
class CanvasCurrencyView;
class CanvasGeneratorView;
class CanvasUpgradeableCurrencyView;
class Content;
class EventContentService;
class IEventManager;
class ITimerService;
class Stage;

/// The content-wide lists: currencies, cards, boosts and collectors.
class CanvasContentView final : public CanvasView {
 public:
  void Initialize(DependencyContainer& container);
  void Cleanup() override;

 private:
  void PopulateCurrencyViews();
  void PopulateUpgradeableCurrencyViews();
  void PopulateBoostViews();
  void PopulateCollectorViews();
  void ReorderUpgradeableCurrencies();

  std::shared_ptr<Content> _content;
  DependencyContainer* _dependencyContainer = nullptr;
  std::vector<CanvasCurrencyView*> _currencyViews;
  std::vector<CanvasUpgradeableCurrencyView*> _upgradeableCurrencyViews;
  std::vector<CanvasBoostView*> _boostViews;
  std::vector<CanvasCollectorView*> _collectorViews;
  Lifetime _subscriptions;
  Lifetime _contentSubscriptions;
};

/// The current stage: its id, goal slots and generators; the live events, or inside one the way back and its
/// milestones.
class CanvasStageView final : public CanvasView {
 public:
  void Describe(Fields& f) override;
  void Initialize(DependencyContainer& container, Main& main, std::string mainContentId);
  void Cleanup() override;

 private:
  void SetStage(std::shared_ptr<Stage> stage);
  void PopulateEventViews();
  void PopulateBackToMainContentView();
  void PopulateMilestoneViews();
  void CleanupEntries();

  DependencyContainer* _dependencyContainer = nullptr;
  std::shared_ptr<Content> _content;
  std::shared_ptr<Stage> _stage;
  Main* _main = nullptr;
  std::string _mainContentId;
  std::vector<CanvasGoalView*> _goalViews;
  std::vector<CanvasGeneratorView*> _generatorViews;
  std::vector<CanvasEventView*> _eventViews;
  CanvasReturnToMainContentView* _returnToMainContentView = nullptr;
  std::vector<CanvasMilestoneView*> _milestoneViews;
  IEventManager* _eventManager = nullptr;
  EventContentService* _eventContentService = nullptr;
  ITimerService* _timerService = nullptr;
  Lifetime _subscriptions;
  Handle<Text> _stageId;
  /// May be absent.
  Handle<Node> _milestonesPanel;
};

/// The root: the ascension bar, the two lists and the dialog that reports results.
class CanvasUI : public CanvasView {
 public:
  void Describe(Fields& f) override;
  virtual void Initialize(DependencyContainer& container, Main& main, const std::string& mainContentId);
  void Cleanup() override;

  [[nodiscard]] CanvasGenericDialog& dialog() const { return *_dialog; }

 protected:
  [[nodiscard]] IEventManager& eventManager() const { return *_eventManager; }

 private:
  DependencyContainer* _dependencyContainer = nullptr;
  IEventManager* _eventManager = nullptr;
  EventContentService* _eventContentService = nullptr;
  Lifetime _subscriptions;
  Handle<CanvasAscendView> _ascendView;
  Handle<CanvasContentView> _contentView;
  Handle<CanvasStageView> _stageView;
  /// May be absent.
  Handle<Node> _eventsPanel;
  Handle<CanvasGenericDialog> _dialog;
};

/// The root view of a front end whose interface hosts one tool: the tool starts shown with the view, and ends with
/// it. The panel's toggle has no say over it.
template <class T>
class CanvasDebugUI final : public CanvasUI {
  static_assert(std::derived_from<T, CanvasDebugTool>);

 public:
  void Describe(Fields& f) override {
    CanvasUI::Describe(f);
    f("_canvasDebugTool", _canvasDebugTool);
  }
  void Initialize(DependencyContainer& container, Main& main, const std::string& mainContentId) override {
    CanvasUI::Initialize(container, main, mainContentId);
    if (_canvasDebugTool) _canvasDebugTool->Initialize(container, true);
  }
  void Cleanup() override {
    CanvasUI::Cleanup();
    if (_canvasDebugTool) _canvasDebugTool->Cleanup();
  }

 private:
  Handle<T> _canvasDebugTool;
};

/// The framework's entry, on the sample front end. It reads its contents from the assets that `_databases` names (and
/// the records that all of them share from `_globalDatabase`), starts `_defaultContentId`, and hands `_canvasUI` each
/// content to show. It also hosts what the front end leaves to it: the welcome-back dialog, and the panels of one
/// timer trunk and of the trades, each of which may be absent.
class CanvasMain : public MainComponent {
 public:
  void Describe(Fields& f) override;

  void CleanupUI() override;

 protected:
  void Init() override;
  std::unique_ptr<Context> CreateContext(ContextEnvironment environment) override;
  [[nodiscard]] std::string ContentToLoad() const override { return _defaultContentId; }
  void InitializeUI() override;
  void OnStart() override;
  void Terminate() override;

  Handle<CanvasUI> _canvasUI;
  /// May be absent; it is started with the context.
  Handle<CanvasDebugUI<>> _debugUI;
  bool _debugStarted = false;
  /// Asset paths of JSON entity databases, one for each content.
  std::vector<std::string> _databases;
  /// May be empty.
  std::string _globalDatabase;
  Handle<CanvasWelcomeBackDialog> _welcomeBackDialog;
  Handle<CanvasTimerTrunkView> _timerTrunkView;
  /// The trunk of the running content that `_timerTrunkView` shows; it has none in a content without that record.
  std::string _timerTrunkId;
  Handle<CanvasTradeView> _tradeView;
  float _tradeCooldownInSeconds = 10;

 private:
  void StartHostedPanels();
  Lifetime _hosting;
  bool _trunkShown = false;
};

}  // namespace qf::cranwork
