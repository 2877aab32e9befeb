#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "cranwork/tools/canvas_view.h"
#include "engine/scene/geometry.h"

namespace qf {
class Image;
class Slider;
}  // namespace qf

// The sample front end's entries for currencies, cards and boosts, and the panel that lists what one modifies.
namespace qf::cranwork {

class Boost;
class Currency;
class CurrencyManager;
class DependencyContainer;
class IEventManager;
class IModifier;
struct ModifierData;
class TimedBoost;
class UpgradeableCurrency;

class CanvasCurrencyView final : public CanvasView {
 public:
  void Describe(Fields& f) override;
  void Initialize(std::shared_ptr<Currency> currency, DependencyContainer& container);
  void Cleanup() override;

 private:
  void UpdateText();

  std::shared_ptr<Currency> _currency;
  Lifetime _subscriptions;
  Handle<Text> _currencyText;
};

/// One row: what a modifier record aims at, its category and its amount at a level.
class CanvasModifierDataView final : public CanvasView {
 public:
  void Describe(Fields& f) override;
  void Initialize(const ModifierData& data, int index);
  void Cleanup() override {}

 private:
  Handle<Text> _modifierText;
};

/// The one detail panel of a scene, opened and switched by the info buttons of cards and boosts.
class CanvasModifierView final : public CanvasView {
 public:
  void Describe(Fields& f) override;
  [[nodiscard]] const std::shared_ptr<IModifier>& modifier() const { return _modifier; }
  void Initialize(std::shared_ptr<IModifier> modifier, DependencyContainer& container);
  void Cleanup() override;

  /// Closes the panel when it shows `modifier`; otherwise shows it there.
  void ToggleFor(std::shared_ptr<IModifier> modifier, DependencyContainer& container);

 private:
  void UpdateModifier();

  std::shared_ptr<IModifier> _modifier;
  Lifetime _subscriptions;
  std::vector<CanvasModifierDataView*> _dataViews;
  Handle<Text> _titleText;
};

/// A card: its level, what the next level costs, and the button that pays for it.
class CanvasUpgradeableCurrencyView final : public CanvasView {
 public:
  void Describe(Fields& f) override;
  /// -1 when this entry comes first: cards that can upgrade, then available ones, then obtained ones, then by id.
  [[nodiscard]] int CompareTo(const CanvasUpgradeableCurrencyView& other) const;
  /// None after `Cleanup`; the entry stays on screen, and `CompareTo` must not be asked of it.
  [[nodiscard]] bool holdsCard() const { return _upgradeableCurrency != nullptr; }
  void Initialize(std::shared_ptr<UpgradeableCurrency> currency, DependencyContainer& container);
  void Cleanup() override;

 protected:
  void OnCreated() override;

 private:
  void UpdateCurrencyText();
  void UpdateBackground();
  void UpdateUpgradeRequirements();
  void UpdateUpgradeButton();
  void HandleUpgradeButtonClick();
  [[nodiscard]] std::vector<std::string> GetUpgradeableCurrencyIds() const;

  DependencyContainer* _dependencyContainer = nullptr;
  std::shared_ptr<UpgradeableCurrency> _upgradeableCurrency;
  CurrencyManager* _currencyManager = nullptr;
  std::vector<std::string> _upgradeCurrencyIds;
  Lifetime _subscriptions;
  Handle<Text> _currencyText;
  Handle<Text> _requirementsText;
  Handle<Button> _infoButton;
  Handle<Button> _upgradeButton;
  Handle<Text> _upgradeText;
  Handle<Image> _background;
  Color _unlockedColor{1, 1, 1};
  Color _lockedColor{0.85f, 0.85f, 0.85f};
  Color _maxLevelColor{1, 0.93f, 0.7f};
  /// The upgrade button's colours while it can be pressed.
  Color _upgradeColor{1, 1, 1};
  Color _upgradePressedColor{0.78f, 0.78f, 0.78f};
  Color _upgradeHighlightedColor{0.96f, 0.96f, 0.96f};
  Handle<CanvasModifierView> _modifierView;
  Subscription _upgradeClick;
};

/// An active boost; a timed one also shows the time it has left.
class CanvasBoostView final : public CanvasView {
 public:
  void Describe(Fields& f) override;
  void Initialize(std::shared_ptr<Boost> boost, DependencyContainer& container);
  void Cleanup() override;

 protected:
  void OnCreated() override;

 private:
  void OnFrame() override;
  void Show();

  DependencyContainer* _dependencyContainer = nullptr;
  std::shared_ptr<Boost> _boost;
  std::shared_ptr<TimedBoost> _timedBoost;
  Lifetime _subscriptions;
  Handle<Text> _boostText;
  Handle<Button> _infoButton;
  Handle<Button> _deactivateButton;
  Handle<Slider> _progressSlider;
  Handle<Text> _timeRemainingText;
  Handle<CanvasModifierView> _modifierView;
};

}  // namespace qf::cranwork
