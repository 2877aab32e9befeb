/*
 * Shows collectors and generators with their buttons, progress bars and requirement rows.
 * Initialize ties a view to an entity, subscribes to events and draws it once; after that, events
 * make the view read the entity again, and OnFrame moves the bars in between. Clicks are passed to
 * the entity, whose state decides which controls appear. Cleanup ends the event subscriptions and
 * releases the rows, while the button connections made in OnCreated belong to the view's own
 * lifetime.
 */
#include "cranwork/tools/producer_views.h"

#include <algorithm>

#include "base/format.h"
#include "base/type_name.h"
#include "cranwork/economy/base_collector.h"
#include "cranwork/economy/collector.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/economy.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/production_events.h"
#include "cranwork/economy/production_player_events.h"
#include "cranwork/economy/unit_targets.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/tools/number_formatter.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace qf::cranwork {
namespace {

std::string ShortName(const std::type_info& type) {
  std::string name = TypeName(type);
  // Cuts a qualified name after its last colon, so "a::B" gives "B"; a name without a colon is
  // kept whole.
  return name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1);
}

// Gives null for a slider that is not set or has no text below it, so callers test the result
// before they use it.
Text* LabelOf(const Handle<Slider>& slider) {
  return slider ? slider->node().FindInChildren<Text>(Search::All) : nullptr;
}

// Keeps just the ids, so that a currency event can be matched against them without going through
// the requirements.
std::vector<std::string> IdsOf(const std::vector<UpgradeableCurrencyRequirement>& requirements) {
  std::vector<std::string> ids;
  for (const auto& requirement : requirements) ids.push_back(requirement._upgradeableCurrencyId);
  return ids;
}

}  // namespace

void CanvasUpgradeableCurrencyRequirementView::Describe(Fields& f) {
  f("_text", _text);
  f("_background", _background);
  f("_metColor", _metColor);
  f("_unmetColor", _unmetColor);
}

void CanvasUpgradeableCurrencyRequirementView::Initialize(UpgradeableCurrencyRequirement requirement,
                                                          DependencyContainer& container) {
  _requirement = std::move(requirement);
  auto& events = container.Resolve<IEventManager>();
  // The currency is looked up before the first UpdateText, which reads it, and before the
  // subscriptions, which are made for it.
  _currency = container.Resolve<CurrencyManager>().GetUpgradeableCurrency(_requirement._upgradeableCurrencyId);
  UpdateText();
  node().SetActive(true);
  _subscriptions += events.Subscribe<CurrencyChangedEvent>([this] { UpdateText(); }, _currency);
  _subscriptions += events.Subscribe<UpgradeCurrencyPlayerEvent>([this] { UpdateText(); }, _currency);
}

// The row is hidden, not destroyed, and stops following its currency.
void CanvasUpgradeableCurrencyRequirementView::Cleanup() {
  node().SetActive(false);
  _subscriptions.End();
}

void CanvasUpgradeableCurrencyRequirementView::UpdateText() {
  const std::string& id = _requirement._upgradeableCurrencyId;
  bool met = false;
  // The null test must come first, as the other two read the currency. In all three cases the row
  // says "Locked" and keeps the unmet colour, whatever level is required.
  if (!_currency || !_currency->available() || !_currency->obtained()) {
    SetText(_text, Format("{0}: Locked \u2717", id));
  } else {
    const int level = _currency->level();
    const int required = _requirement._upgradeableCurrencyLevel;
    // Reaching the level is enough: 3 of 5 is shown as "3/5" with a cross, 5 of 5 with a tick.
    met = level >= required;
    SetText(_text, Format("{0}: {1}/{2} {3}", id, level, required, met ? "\u2714" : "\u2717"));
  }
  if (_background) _background->SetColor(met ? _metColor : _unmetColor);
}

void CanvasBaseCollectorView::Describe(Fields& f) {
  f("_idText", _idText);
  f("_buyButton", _buyButton);
  f("_collectButton", _collectButton);
  f("_progressSlider", _progressSlider);
  f("_requirementContainer", _requirementContainer);
}

void CanvasBaseCollectorView::OnCreated() {
  // Clicks are bound to the view's lifetime and not to _subscriptions, so Cleanup leaves them
  // connected and Initialize need not connect them again. The handlers look up the entity at the
  // time of the click.
  if (_buyButton) lifetime() += _buyButton->onClick().Subscribe([this] { HandleBuyButtonClick(); });
  if (_collectButton) lifetime() += _collectButton->onClick().Subscribe([this] { HandleCollectClick(); });
}

void CanvasBaseCollectorView::Initialize(std::shared_ptr<BaseCollectorEntity> entity, DependencyContainer& container) {
  _baseCollectorEntity = std::move(entity);
  _dependencyContainer = &container;
  _eventManager = &container.Resolve<IEventManager>();
  // Refers to the member, because the parameter has been moved from by now.
  const auto& self = _baseCollectorEntity;
  _subscriptions += _eventManager->Subscribe<BaseCollectorInitializedEvent>([this] { UpdateView(); }, self);
  _subscriptions += _eventManager->Subscribe<BaseCollectorStateChangedEvent>([this] { UpdateView(); }, self);
  _subscriptions += _eventManager->Subscribe<BaseCollectorPayoutChangedEvent>([this] { UpdatePayoutText(); }, self);
  // Subscribed without an entity, so changes of other currencies arrive too; OnCurrencyChanged
  // sorts out those that matter to this view.
  _subscriptions += _eventManager->Subscribe<CurrencyChangedEvent>(
      [this](const CurrencyChangedEvent& event) { OnCurrencyChanged(event.currency()->staticDataId()); });
  _subscriptions += _eventManager->Subscribe<UpgradeCurrencyPlayerEvent>([this] { UpdateButtons(); });
  // typeid needs the object itself: on a reference to a polymorphic class it gives the actual
  // class, while on the pointer it would name the pointer type.
  const BaseCollectorEntity& shown = *self;
  SetText(_idText, Format("{0} ID: {1}", ShortName(typeid(shown)), shown.baseCollectorEntityData().id()));
  _buyRequirementIds = IdsOf(self->baseCollectorBalanceData()._upgradeableCurrencyBuyRequirements);
  // Runs last, as it reaches the overrides of the derived class; what they read must be set before
  // this method is called.
  UpdateView();
}

void CanvasBaseCollectorView::Cleanup() {
  // Subscriptions end before the rows go, so that no event can fill the view again halfway
  // through.
  _subscriptions.End();
  for (CanvasUpgradeableCurrencyRequirementView* view : _requirementViews) view->Cleanup();
  _requirementViews.clear();
  if (_requirementContainer) _requirementContainer->SetActive(false);
}

void CanvasBaseCollectorView::OnCurrencyChanged(const std::string& currencyId) {
  // Only the price currency and the required ones can change whether buying is possible; for
  // others the buttons stay as they are.
  if (currencyId == _baseCollectorEntity->baseCollectorBalanceData()._buyCurrencyId ||
      isAbout(_buyRequirementIds, currencyId)) {
    UpdateButtons();
  }
}

// The full refresh, used at the start and on each change of state; narrower events call just the
// part they touch.
void CanvasBaseCollectorView::UpdateView() {
  UpdatePayoutText();
  UpdateButtons();
  UpdateRequirements();
}

void CanvasBaseCollectorView::UpdatePayoutText() {
  // From 1000 up the payout is rounded down and costs are rounded up, so the text does not promise
  // too much: 1239 shows as 1.23K for a payout but as 1.24K for a cost.
  UpdateSliderText(Format("{0} {1}", NumberFormatter::FormatDouble(_baseCollectorEntity->payout(), 0, 2, true),
                          _baseCollectorEntity->baseCollectorBalanceData()._payoutCurrencyId));
}

void CanvasBaseCollectorView::CreateRequirementViews(const std::vector<UpgradeableCurrencyRequirement>& requirements) {
  // The old rows are cleaned up first; otherwise they would stay visible and keep following their
  // currencies.
  for (CanvasUpgradeableCurrencyRequirementView* view : _requirementViews) view->Cleanup();
  if (!_requirementContainer) return;
  // An empty list hides the container, which is how callers clear the requirements.
  _requirementContainer->SetActive(!requirements.empty());
  _requirementViews = CreateViews<CanvasUpgradeableCurrencyRequirementView>(static_cast<int>(requirements.size()));
  for (std::size_t i = 0; i < _requirementViews.size(); ++i) {
    _requirementViews[i]->Initialize(requirements[i], *_dependencyContainer);
  }
}

// Nothing is redrawn here: the view follows when the entity's events arrive through the
// subscriptions from Initialize.
void CanvasBaseCollectorView::HandleBuyButtonClick() { _baseCollectorEntity->Buy(); }

void CanvasBaseCollectorView::HandleCollectClick() { _baseCollectorEntity->Collect(1); }

GeneratorStateType CanvasBaseCollectorView::state() const { return _baseCollectorEntity->generatorStateType(); }

bool CanvasBaseCollectorView::isAbout(const std::vector<std::string>& ids, const std::string& id) const {
  return std::ranges::find(ids, id) != ids.end();
}

// Each state sets all the controls it cares about, shown or hidden, so the result does not depend
// on the state before it.
void CanvasCollectorView::UpdateButtons() {
  const auto& collector = *_baseCollectorEntity;
  switch (state()) {
    case GeneratorStateType::WaitToBuy:
      SetupButton(*_buyButton, collector.CanBuy(),
                  Format("Buy Collector ({0} {1})", NumberFormatter::FormatDouble(collector.costToBuy(), 0, 2, false),
                         collector.baseCollectorBalanceData()._buyCurrencyId));
      HideButton(*_collectButton);
      if (_progressSlider) _progressSlider->node().SetActive(false);
      break;
    case GeneratorStateType::Produce:
      HideButton(*_buyButton);
      // While producing, the collect button stays in place as a status label; it becomes "Collect"
      // once the payout waits.
      SetupButton(*_collectButton, false, "Producing");
      if (_progressSlider) _progressSlider->node().SetActive(true);
      break;
    case GeneratorStateType::WaitToCollect:
      HideButton(*_buyButton);
      SetupButton(*_collectButton, true, "Collect");
      if (_progressSlider) _progressSlider->node().SetActive(true);
      break;
    // The plain collector has no layout for this state and leaves its controls as they were.
    case GeneratorStateType::AutoCollect: break;
  }
}

void CanvasCollectorView::UpdateRequirements() {
  // Requirements matter only before the purchase. In other states the empty list removes the rows
  // and hides their container.
  const bool buying = state() == GeneratorStateType::WaitToBuy;
  CreateRequirementViews(buying ? _baseCollectorEntity->baseCollectorBalanceData()._upgradeableCurrencyBuyRequirements
                                : std::vector<UpgradeableCurrencyRequirement>{});
}

void CanvasCollectorView::UpdateSliderText(const std::string& payoutText) {
  if (Text* label = LabelOf(_progressSlider)) label->SetText(payoutText);
}

void CanvasCollectorView::OnFrame() {
  // Frames can come before Initialize has set an entity, and the entity may have no state object
  // yet, so each is tested before progress is read.
  if (!_baseCollectorEntity || !_progressSlider || !_baseCollectorEntity->generatorState()) return;
  const GeneratorStateType current = state();
  if (current == GeneratorStateType::Produce || current == GeneratorStateType::WaitToCollect) {
    // Sets the bar without raising the slider's change event, since this is display and not input.
    _progressSlider->SetValueWithoutNotify(_baseCollectorEntity->generatorState()->progress());
  }
}

void CanvasGeneratorView::Describe(Fields& f) {
  CanvasBaseCollectorView::Describe(f);
  f("_generatorUnits", _generatorUnits);
  f("_buyUnitButton", _buyUnitButton);
  f("_buyMaxUnitsButton", _buyMaxUnitsButton);
  f("_automateButton", _automateButton);
  f("_autoProgressSlider", _autoProgressSlider);
  f("_autoProgressSliderLines", _autoProgressSliderLines);
  f("_requirementTitle", _requirementTitle);
}

void CanvasGeneratorView::OnCreated() {
  // Connects the buy and collect buttons; the ones below exist only for generators.
  CanvasBaseCollectorView::OnCreated();
  if (_buyUnitButton)
    lifetime() += _buyUnitButton->onClick().Subscribe([this] { generator().IncrementGeneratorUnit(1); });
  if (_buyMaxUnitsButton) {
    // The number is worked out again at the click, so it fits the balance of that moment and not
    // the one the label was written for.
    lifetime() += _buyMaxUnitsButton->onClick().Subscribe([this] { generator().IncrementGeneratorUnit(MaxUnits()); });
  }
  if (_automateButton) lifetime() += _automateButton->onClick().Subscribe([this] { generator().Automate(); });
}

void CanvasGeneratorView::Initialize(std::shared_ptr<BaseCollectorEntity> entity, DependencyContainer& container) {
  // Must come before the base Initialize: that ends in UpdateView, which reaches SetupUnitButtons
  // for a generator already bought, and this pointer is used there.
  _economy = &container.Resolve<Economy>();
  CanvasBaseCollectorView::Initialize(std::move(entity), container);
  // generator() reads the entity that the base Initialize has just stored, so this cannot move
  // above it.
  _automateRequirementIds = IdsOf(generator().generatorBalanceData()._upgradeableCurrencyAutomationRequirements);
  UpdateUnitText();
  // Buying units changes the count, the payout and the price of the next units, but not the state,
  // so the requirement rows are left alone.
  _unitSubscription += _eventManager->Subscribe<IncrementGeneratorUnitPlayerEvent>(
      [this] {
        UpdateUnitText();
        UpdatePayoutText();
        UpdateButtons();
      },
      _baseCollectorEntity);
}

void CanvasGeneratorView::Cleanup() {
  _unitSubscription.End();
  CanvasBaseCollectorView::Cleanup();
}

// The cast is not checked at run time: this view must be given a GeneratorEntity, although
// Initialize accepts the base type.
GeneratorEntity& CanvasGeneratorView::generator() const { return static_cast<GeneratorEntity&>(*_baseCollectorEntity); }

void CanvasGeneratorView::UpdateView() {
  CanvasBaseCollectorView::UpdateView();
  UpdateUnitText();
}

// Refreshes only for currencies that the buttons of the present state depend on. Once the
// generator is automated, for example, the automation price and its requirements no longer count,
// and only the unit currency does. The cases must follow UpdateButtons: a button newly shown in a
// state needs its currency here, or it goes stale.
void CanvasGeneratorView::OnCurrencyChanged(const std::string& id) {
  const auto& balance = generator().generatorBalanceData();
  switch (state()) {
    case GeneratorStateType::Produce:
    case GeneratorStateType::WaitToCollect:
      if (id == balance._generatorUnitCurrencyId || id == balance._automateCurrencyId ||
          isAbout(_automateRequirementIds, id)) {
        UpdateButtons();
      }
      break;
    case GeneratorStateType::AutoCollect:
      if (id == balance._generatorUnitCurrencyId) UpdateButtons();
      break;
    case GeneratorStateType::WaitToBuy:
      if (id == balance._buyCurrencyId || isAbout(_buyRequirementIds, id)) UpdateButtons();
      break;
  }
}

void CanvasGeneratorView::UpdateUnitText() {
  const auto& saved = generator().generatorEntitySavedData();
  SetText(_generatorUnits, Format("Units: {0} (Target {1})", saved.generatorUnit(), saved.generatorUnitTargetHit()));
}

int CanvasGeneratorView::MaxUnits() const {
  const GeneratorEntity& self = generator();
  // When the hit count equals the number of targets, there is no next target to stop at, so the
  // limit is what can be afforded: with three targets, a count of 3 comes here, while a count of 1
  // buys up to the second target at most.
  if (self.generatorEntitySavedData().generatorUnitTargetHit() == self.generatorUnitTargetSequence().size()) {
    return _economy->GetMaxAffordableUnits(self, true, Economy::kNoCap);
  }
  return _economy->GetAffordableUnitsToNextTarget(self, true);
}

void CanvasGeneratorView::SetupUnitButtons() {
  const GeneratorEntity& self = generator();
  const std::string& currency = self.generatorBalanceData()._generatorUnitCurrencyId;
  // The price is worked out only for a purchase that can be made; otherwise the label carries no
  // number.
  if (self.CanIncrementGeneratorUnit(1)) {
    const double cost = _economy->GetIncrementGeneratorUnitCost(1, self, true);
    SetupButton(*_buyUnitButton, true,
                Format("Buy Unit ({0} {1})", NumberFormatter::FormatDouble(cost, 0, 2, false), currency));
  } else {
    SetupButton(*_buyUnitButton, false, "Buy Unit");
  }
  const int units = MaxUnits();
  // The count can be zero when nothing is affordable. That is tested first, so the entity is never
  // asked about zero units and no price is worked out for them.
  if (units <= 0 || !self.CanIncrementGeneratorUnit(units)) {
    SetupButton(*_buyMaxUnitsButton, false, "Buy Max Units");
  } else {
    const double cost = _economy->GetIncrementGeneratorUnitCost(units, self, true);
    SetupButton(*_buyMaxUnitsButton, true,
                Format("Buy {0} Units ({1} {2})", units, NumberFormatter::FormatDouble(cost, 0, 2, false), currency));
  }
}

void CanvasGeneratorView::UpdateButtons() {
  const GeneratorEntity& self = generator();
  const auto& balance = self.generatorBalanceData();
  // Shared by the two states before automation, with the price rounded up like the other costs.
  const auto showAutomate = [&] {
    SetupButton(*_automateButton, self.CanAutomate(),
                Format("Automate ({0} {1})", NumberFormatter::FormatDouble(self.costToAutomate(), 0, 2, false),
                       balance._automateCurrencyId));
  };
  const auto showAutoBar = [&](bool shown) {
    if (_autoProgressSlider) _autoProgressSlider->node().SetActive(shown);
  };
  switch (state()) {
    // Before the purchase only the buy button is offered; units, automation and both bars wait
    // until the generator is owned.
    case GeneratorStateType::WaitToBuy:
      SetupButton(*_buyButton, self.CanBuy(),
                  Format("Buy Generator ({0} {1})", NumberFormatter::FormatDouble(self.costToBuy(), 0, 2, false),
                         balance._buyCurrencyId));
      HideButton(*_collectButton);
      HideButton(*_buyUnitButton);
      HideButton(*_buyMaxUnitsButton);
      HideButton(*_automateButton);
      showAutoBar(false);
      if (_progressSlider) _progressSlider->node().SetActive(false);
      break;
    case GeneratorStateType::Produce:
    case GeneratorStateType::WaitToCollect: {
      // The two states share one layout and differ only in the collect button, which is ready or
      // reads "Producing".
      const bool ready = state() == GeneratorStateType::WaitToCollect;
      HideButton(*_buyButton);
      SetupButton(*_collectButton, ready, ready ? "Collect" : "Producing");
      SetupUnitButtons();
      showAutomate();
      showAutoBar(false);
      if (_progressSlider) _progressSlider->node().SetActive(true);
      break;
    }
    // Collecting and automating are over in this state, so their buttons go and the second bar
    // takes the place of the first. Units can still be bought.
    case GeneratorStateType::AutoCollect:
      HideButton(*_buyButton);
      HideButton(*_collectButton);
      SetupUnitButtons();
      HideButton(*_automateButton);
      showAutoBar(true);
      if (_progressSlider) _progressSlider->node().SetActive(false);
      break;
  }
}

// The same rows serve two purposes: what is needed to buy, then what is needed to automate. An
// automated generator has neither, and the empty list clears them.
void CanvasGeneratorView::UpdateRequirements() {
  const auto& balance = generator().generatorBalanceData();
  switch (state()) {
    case GeneratorStateType::WaitToBuy:
      SetText(_requirementTitle, "Buy Requirements:");
      return CreateRequirementViews(balance._upgradeableCurrencyBuyRequirements);
    case GeneratorStateType::Produce:
    case GeneratorStateType::WaitToCollect:
      SetText(_requirementTitle, "Automation Requirements:");
      return CreateRequirementViews(balance._upgradeableCurrencyAutomationRequirements);
    case GeneratorStateType::AutoCollect: return CreateRequirementViews({});
  }
}

// The payout is written on the bar that the state shows. Since each change of state runs
// UpdateView, the second bar gets its text when automation begins; before the purchase there is no
// bar to label.
void CanvasGeneratorView::UpdateSliderText(const std::string& payoutText) {
  switch (state()) {
    case GeneratorStateType::Produce:
    case GeneratorStateType::WaitToCollect:
      if (Text* label = LabelOf(_progressSlider)) label->SetText(payoutText);
      break;
    case GeneratorStateType::AutoCollect:
      if (Text* label = LabelOf(_autoProgressSlider)) label->SetText(payoutText);
      break;
    case GeneratorStateType::WaitToBuy: break;
  }
}

void CanvasGeneratorView::OnFrame() {
  if (!_baseCollectorEntity || !_baseCollectorEntity->generatorState()) return;
  const float progress = _baseCollectorEntity->generatorState()->progress();
  switch (state()) {
    case GeneratorStateType::Produce:
    case GeneratorStateType::WaitToCollect:
      if (_progressSlider) _progressSlider->SetValueWithoutNotify(progress);
      break;
    case GeneratorStateType::AutoCollect: {
      // For cycles shorter than the minimum time the bar is held full and the stripes show the
      // activity instead of the real progress.
      const bool fast = _baseCollectorEntity->duration() < AUTOMATED_PROGRESS_MIN_TIME;
      if (_autoProgressSliderLines) {
        _autoProgressSliderLines->node().SetActive(fast);
        if (fast) {
          // The stripes slide left over the full bar. Only their texture moves, whose rectangle repeats it: a whole
          // turn is dropped, so that the offset keeps its precision.
          const Rect uv = _autoProgressSliderLines->textureRect();
          // fmod keeps the sign, so x stays above -1 and at most 0 once it has moved below zero:
          // from -0.995 a step leads to -1.005, which wraps to -0.005. The step is taken once per
          // call.
          const float x = std::fmod(uv.min.x - 0.01f, 1.0f);
          // The width and height of the rectangle are kept, so the stripes move without being
          // stretched.
          _autoProgressSliderLines->SetTextureRect({{x, 0}, {x + uv.size().x, uv.size().y}});
        }
      }
      if (_autoProgressSlider) _autoProgressSlider->SetValueWithoutNotify(fast ? 1 : progress);
      break;
    }
    case GeneratorStateType::WaitToBuy: break;
  }
}

}  // namespace qf::cranwork
