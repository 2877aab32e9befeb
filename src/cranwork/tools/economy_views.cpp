/*
 * Shows currencies, modifiers, upgradeable cards and boosts as widgets, and keeps them up to date
 * from framework events. A view takes its entity in Initialize and draws it once; those with
 * subscriptions then redraw from events until Cleanup ends them. Entries for cards and boosts can
 * point to a modifier view, and their info buttons open, switch or close it for the entity they
 * show. Button handlers are subscribed in OnCreated, apart from the entity, so they test that
 * there is one before they act.
 */
#include "cranwork/tools/economy_views.h"

#include "base/format.h"
#include "cranwork/economy/boost.h"
#include "cranwork/economy/boost_events.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/modifier_events.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/tools/number_formatter.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace qf::cranwork {

void CanvasCurrencyView::Describe(Fields& f) { f("_currencyText", _currencyText); }

void CanvasCurrencyView::Initialize(std::shared_ptr<Currency> currency, DependencyContainer& container) {
  _currency = std::move(currency);
  node().SetActive(true);
  // The first drawing is done by hand, since the subscription reports only later changes. The
  // currency must be set by then, as UpdateText reads it without a test.
  UpdateText();
  _subscriptions +=
      container.Resolve<IEventManager>().Subscribe<CurrencyChangedEvent>([this] { UpdateText(); }, _currency);
}

void CanvasCurrencyView::Cleanup() {
  node().SetActive(false);
  _subscriptions.End();
}

void CanvasCurrencyView::UpdateText() {
  SetText(_currencyText,
          Format("{0}: {1}", _currency->staticDataId(), NumberFormatter::FormatDouble(_currency->Get(), 0, 2, true)));
}

void CanvasModifierDataView::Describe(Fields& f) { f("_modifierText", _modifierText); }

void CanvasModifierDataView::Initialize(const ModifierData& data, int index) {
  // A record that affects everything shows "all" in place of an id. One without amounts shows 0,
  // and the lookup by index is not made.
  SetText(_modifierText, Format("Modifies: {0} | Category: {1} | Amount: {2}",
                                data._affectAll ? std::string("all") : data._modifiableId, data._modifierCategoryId,
                                data._amounts.empty() ? 0.0 : data.GetAmount(index)));
}

void CanvasModifierView::Describe(Fields& f) { f("_titleText", _titleText); }

void CanvasModifierView::Initialize(std::shared_ptr<IModifier> modifier, DependencyContainer& container) {
  node().SetActive(true);
  _modifier = std::move(modifier);
  SetText(_titleText, Format("Modifier Details: {0}", _modifier->modifierId()));
  UpdateModifier();
  _subscriptions +=
      container.Resolve<IEventManager>().Subscribe<ModifierIndexChangedEvent>([this] { UpdateModifier(); }, _modifier);
}

void CanvasModifierView::Cleanup() {
  node().SetActive(false);
  // Ended before the modifier is cleared, because UpdateModifier, which the subscription calls,
  // reads it without a test.
  _subscriptions.End();
  _modifier = nullptr;
}

void CanvasModifierView::ToggleFor(std::shared_ptr<IModifier> modifier, DependencyContainer& container) {
  // Worked out before Cleanup, which changes both things compared here. With A on show, asking for
  // A closes the view, while asking for B cleans up after A and opens B.
  const bool same = node().activeSelf() && _modifier == modifier;
  if (node().activeSelf()) Cleanup();
  if (!same) Initialize(std::move(modifier), container);
}

void CanvasModifierView::UpdateModifier() {
  const auto& datas = _modifier->modifierDatas();
  // Rows are reused at each change of index, so they do not pile up. Without a row to clone the
  // result is empty whatever the number of records, which is why the loop runs over the views and
  // not over the records.
  _dataViews = CreateViews<CanvasModifierDataView>(static_cast<int>(datas.size()));
  for (std::size_t i = 0; i < _dataViews.size(); ++i)
    _dataViews[i]->Initialize(datas[i], _modifier->modifierDataIndex());
}

void CanvasUpgradeableCurrencyView::Describe(Fields& f) {
  f("_currencyText", _currencyText);
  f("_requirementsText", _requirementsText);
  f("_infoButton", _infoButton);
  f("_upgradeButton", _upgradeButton);
  f("_upgradeText", _upgradeText);
  f("_background", _background);
  f("_unlockedColor", _unlockedColor);
  f("_lockedColor", _lockedColor);
  f("_maxLevelColor", _maxLevelColor);
  f("_upgradeColor", _upgradeColor);
  f("_upgradePressedColor", _upgradePressedColor);
  f("_upgradeHighlightedColor", _upgradeHighlightedColor);
  f("_modifierView", _modifierView);
}

void CanvasUpgradeableCurrencyView::OnCreated() {
  if (_infoButton) {
    lifetime() += _infoButton->onClick().Subscribe([this] {
      // Initialize sets the container along with the card, so a card that is present means that
      // the container is too.
      if (_modifierView && _upgradeableCurrency) _modifierView->ToggleFor(_upgradeableCurrency, *_dependencyContainer);
    });
  }
  // Kept in a member of its own rather than in lifetime(), because UpdateUpgradeButton puts a new
  // subscription in its place.
  if (_upgradeButton) _upgradeClick = _upgradeButton->onClick().Subscribe([this] { HandleUpgradeButtonClick(); });
}

void CanvasUpgradeableCurrencyView::HandleUpgradeButtonClick() {
  if (_upgradeableCurrency) _upgradeableCurrency->Upgrade();
}

// Sorts entries, a negative result putting this one first. Cards that can be upgraded lead, then
// available ones, then obtained ones, and the id decides among equals. Each test counts only if
// those before it are tied. Both entries must hold a card.
int CanvasUpgradeableCurrencyView::CompareTo(const CanvasUpgradeableCurrencyView& other) const {
  const UpgradeableCurrency& mine = *_upgradeableCurrency;
  const UpgradeableCurrency& theirs = *other._upgradeableCurrency;
  for (const auto& [a, b] :
       {std::pair(mine.CanUpgrade(), theirs.CanUpgrade()), std::pair(mine.available(), theirs.available()),
        std::pair(mine.obtained(), theirs.obtained())}) {
    if (a != b) return a ? -1 : 1;
  }
  const int byId = mine.staticDataId().compare(theirs.staticDataId());
  // compare may return any negative or positive number; it is brought down to -1, 0 or 1.
  return byId < 0 ? -1 : (byId > 0 ? 1 : 0);
}

void CanvasUpgradeableCurrencyView::Initialize(std::shared_ptr<UpgradeableCurrency> currency,
                                               DependencyContainer& container) {
  _upgradeableCurrency = std::move(currency);
  _dependencyContainer = &container;
  _currencyManager = &container.Resolve<CurrencyManager>();
  auto& events = container.Resolve<IEventManager>();
  // Fetched ahead of the subscriptions, whose handler checks each changed currency against this
  // list.
  _upgradeCurrencyIds = GetUpgradeableCurrencyIds();
  node().SetActive(true);
  UpdateBackground();
  UpdateCurrencyText();
  UpdateUpgradeRequirements();
  UpdateUpgradeButton();
  // Not bound to one currency: a change in any of them refreshes the button, as it may decide
  // whether the upgrade can be paid. The other parts are redrawn only if the change concerns this
  // card or a currency that its next level costs.
  _subscriptions += events.Subscribe<CurrencyChangedEvent>([this](const CurrencyChangedEvent& event) {
    UpdateUpgradeButton();
    if (event.currency() == _upgradeableCurrency) {
      UpdateBackground();
      UpdateCurrencyText();
    }
    const std::string& id = event.currency()->staticDataId();
    if (std::ranges::find(_upgradeCurrencyIds, id) != _upgradeCurrencyIds.end()) UpdateUpgradeRequirements();
  });
  const auto redraw = [this] {
    UpdateCurrencyText();
    UpdateBackground();
    UpdateUpgradeRequirements();
    UpdateUpgradeButton();
  };
  _subscriptions += events.Subscribe<UpgradeCurrencyPlayerEvent>(
      [this, redraw] {
        // The new level may cost other currencies. If the ids were not renewed, changes in those
        // would leave the requirements text out of date.
        _upgradeCurrencyIds = GetUpgradeableCurrencyIds();
        redraw();
      },
      _upgradeableCurrency);
  _subscriptions += events.Subscribe<ToggleAvailablePlayerEvent>(redraw, _upgradeableCurrency);
}

void CanvasUpgradeableCurrencyView::Cleanup() {
  // Comes first, as the handlers read the card without a test.
  _subscriptions.End();
  _upgradeableCurrency = nullptr;
  _currencyManager = nullptr;
  _upgradeCurrencyIds.clear();
}

std::vector<std::string> CanvasUpgradeableCurrencyView::GetUpgradeableCurrencyIds() const {
  std::vector<std::string> ids;
  // Without a record for the present level, there is nothing to pay and the list stays empty.
  if (const UpgradeLevelData* level = _upgradeableCurrency->GetLevelUpgradeData(_upgradeableCurrency->level())) {
    for (const UpgradeRequirement& requirement : level->_upgradeRequirements) ids.push_back(requirement._requirementId);
  }
  return ids;
}

void CanvasUpgradeableCurrencyView::UpdateCurrencyText() {
  const UpgradeableCurrency& card = *_upgradeableCurrency;
  if (!card.obtained()) return SetText(_currencyText, card.staticDataId());
  SetText(_currencyText,
          Format("{0}: (Level {1}/{2} - Amount {3})", card.staticDataId(), card.level(), card.maxLevel(), card.Get()));
}

void CanvasUpgradeableCurrencyView::UpdateBackground() {
  if (!_background) return;
  const UpgradeableCurrency& card = *_upgradeableCurrency;
  // Being unavailable takes precedence: such a card has the locked colour even at its highest
  // level.
  _background->SetColor(!card.available() ? _lockedColor : (card.isMaxLevel() ? _maxLevelColor : _unlockedColor));
}

void CanvasUpgradeableCurrencyView::UpdateUpgradeRequirements() {
  const UpgradeableCurrency& card = *_upgradeableCurrency;
  std::string text = card.available() ? "Available" : "Not Available.";
  text += "\n";
  if (!card.obtained()) {
    text += "Not Obtained.";
  } else if (const UpgradeLevelData* level = card.GetLevelUpgradeData(card.level()); !level) {
    text += "Max Level";
  } else {
    text += "Requirements:";
    for (const UpgradeRequirement& requirement : level->_upgradeRequirements) {
      const auto currency = _currencyManager->GetCurrency(requirement._requirementId);
      // A currency the manager does not have counts as a balance of 0 and is listed under the id
      // from the requirement. Holding 50 of 80 gives a cross, 80 of 80 a tick.
      const double amount = currency ? currency->Get() : 0;
      text += Format("\n{0}: {1} / {2} {3}", currency ? currency->staticDataId() : requirement._requirementId,
                     NumberFormatter::FormatDouble(amount, 0, true),
                     NumberFormatter::FormatDouble(requirement._requiredAmount, 0, 2, false),
                     amount >= requirement._requiredAmount ? "\u2714" : "\u2717");
    }
  }
  SetText(_requirementsText, text);
}

void CanvasUpgradeableCurrencyView::UpdateUpgradeButton() {
  if (!_upgradeButton) return;
  const UpgradeableCurrency& card = *_upgradeableCurrency;
  if (!card.CanUpgrade()) {
    // The highest level is only one reason for a refusal; in other cases the button keeps its
    // usual word and just cannot be pressed.
    SetText(_upgradeText, card.isMaxLevel() ? "Max Level" : "Upgrade");
    _upgradeButton->SetInteractable(false);
    return;
  }
  // The button is this entry's alone: whatever else listened to it goes.
  _upgradeButton->RemoveAllListeners();
  // The entry's own handler went with the others, so it has to be subscribed again, or the button
  // would do nothing.
  _upgradeClick = _upgradeButton->onClick().Subscribe([this] { HandleUpgradeButtonClick(); });
  // Interactable first, so that the colours show at once in the state they are for.
  _upgradeButton->SetInteractable(true);
  // Starts from the colours in use, or from the defaults if there are none, so that those not set
  // below are kept.
  ButtonColors colors = _upgradeButton->colors().value_or(ButtonColors{});
  colors.normal = _upgradeColor;
  colors.highlighted = _upgradeHighlightedColor;
  colors.pressed = _upgradePressedColor;
  _upgradeButton->SetColors(colors);
  SetText(_upgradeText, "Upgrade");
}

void CanvasBoostView::Describe(Fields& f) {
  f("_boostText", _boostText);
  f("_infoButton", _infoButton);
  f("_deactivateButton", _deactivateButton);
  f("_progressSlider", _progressSlider);
  f("_timeRemainingText", _timeRemainingText);
  f("_modifierView", _modifierView);
}

void CanvasBoostView::OnCreated() {
  if (_infoButton) {
    lifetime() += _infoButton->onClick().Subscribe([this] {
      if (_modifierView && _boost) _modifierView->ToggleFor(_boost, *_dependencyContainer);
    });
  }
  if (_deactivateButton) {
    lifetime() += _deactivateButton->onClick().Subscribe([this] {
      if (_boost) _boost->Deactivate();
    });
  }
}

void CanvasBoostView::Initialize(std::shared_ptr<Boost> boost, DependencyContainer& container) {
  _dependencyContainer = &container;
  _boost = std::move(boost);
  SetText(_boostText, _boost->staticDataId());
  // Null for a boost without a timer. It selects the branch below, and OnFrame does nothing
  // without it.
  _timedBoost = std::dynamic_pointer_cast<TimedBoost>(_boost);
  auto& events = container.Resolve<IEventManager>();
  if (_timedBoost) {
    _timedBoost->Initialize();
    if (_progressSlider) {
      _progressSlider->node().SetActive(true);
      _progressSlider->SetRange(0, 1);
    }
    _subscriptions += events.Subscribe<ToggleTimedBoostPlayerEvent>([this] { Show(); }, _boost);
  } else {
    // Clears away the slider and the time, which this entry may still show from a timed boost.
    if (_progressSlider) _progressSlider->node().SetActive(false);
    SetText(_timeRemainingText, "");
    // The two kinds of boost are followed through different event types, so each branch needs its
    // own subscription.
    _subscriptions += events.Subscribe<ToggleBoostPlayerEvent>([this] { Show(); }, _boost);
  }
  Show();
}

void CanvasBoostView::Show() { node().SetActive(_boost->isActive()); }

void CanvasBoostView::Cleanup() { _subscriptions.End(); }

void CanvasBoostView::OnFrame() {
  if (!_timedBoost) return;
  const Millis remaining = _timedBoost->timeRemaining();
  const Millis longest = _timedBoost->timedBoostData()._maxDuration;
  if (_progressSlider) {
    // The slider's range is 0 to 1, so 30,000 ms left of 120,000 give 0.25. A longest duration of
    // 0 gives an empty slider instead of a division by zero. The value is set without a change
    // event, as this runs on each frame.
    _progressSlider->SetValueWithoutNotify(longest > 0 ? static_cast<float>(remaining) / static_cast<float>(longest)
                                                       : 0);
  }
  SetText(_timeRemainingText, TimeOfDay(remaining, 2));
}

}  // namespace qf::cranwork
