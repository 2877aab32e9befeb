#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "cranwork/economy/generator_states.h"
#include "cranwork/runtime/value_records.h"
#include "cranwork/tools/canvas_view.h"
#include "engine/render/graphic.h"

namespace qf {
class Image;
class Slider;
}  // namespace qf

// The sample front end's entries for collectors and generators, and for the card levels that they require.
namespace qf::cranwork {

class BaseCollectorEntity;
class DependencyContainer;
class Economy;
class GeneratorEntity;
class IEventManager;
class UpgradeableCurrency;

/// One card level that buying or automating needs: met, unmet, or locked.
class CanvasUpgradeableCurrencyRequirementView : public CanvasView {
 public:
  void Describe(Fields& f) override;
  void Initialize(UpgradeableCurrencyRequirement requirement, DependencyContainer& container);
  void Cleanup() override;

 protected:
  void UpdateText();

 private:
  UpgradeableCurrencyRequirement _requirement;
  std::shared_ptr<UpgradeableCurrency> _currency;
  Lifetime _subscriptions;
  Handle<Text> _text;
  Handle<Image> _background;
  Color _metColor{0.78f, 0.91f, 0.76f};
  Color _unmetColor{0.96f, 0.8f, 0.78f};
};

/// What collectors and generators share: the id, buying, collecting and the payout on the progress bar.
class CanvasBaseCollectorView : public CanvasView {
 public:
  void Describe(Fields& f) override;
  virtual void Initialize(std::shared_ptr<BaseCollectorEntity> entity, DependencyContainer& container);
  void Cleanup() override;

 protected:
  void OnCreated() override;
  virtual void OnCurrencyChanged(const std::string& currencyId);
  virtual void UpdateView();
  void UpdatePayoutText();
  void CreateRequirementViews(const std::vector<UpgradeableCurrencyRequirement>& requirements);
  void HandleBuyButtonClick();
  void HandleCollectClick();
  virtual void UpdateButtons() = 0;
  virtual void UpdateRequirements() = 0;
  virtual void UpdateSliderText(const std::string& payoutText) = 0;

  [[nodiscard]] GeneratorStateType state() const;
  [[nodiscard]] bool isAbout(const std::vector<std::string>& ids, const std::string& id) const;

  std::shared_ptr<BaseCollectorEntity> _baseCollectorEntity;
  IEventManager* _eventManager = nullptr;
  DependencyContainer* _dependencyContainer = nullptr;
  std::vector<std::string> _buyRequirementIds;
  std::vector<CanvasUpgradeableCurrencyRequirementView*> _requirementViews;
  Lifetime _subscriptions;
  Handle<Text> _idText;
  Handle<Button> _buyButton;
  Handle<Button> _collectButton;
  /// Its first text carries the payout.
  Handle<Slider> _progressSlider;
  Handle<Node> _requirementContainer;
};

class CanvasCollectorView final : public CanvasBaseCollectorView {
 protected:
  void UpdateButtons() override;
  void UpdateRequirements() override;
  void UpdateSliderText(const std::string& payoutText) override;

 private:
  void OnFrame() override;
};

class CanvasGeneratorView final : public CanvasBaseCollectorView {
 public:
  /// Below this a cycle is too short to follow, and the automation bar shows moving stripes instead.
  static constexpr Millis AUTOMATED_PROGRESS_MIN_TIME = 200;

  void Describe(Fields& f) override;
  void Initialize(std::shared_ptr<BaseCollectorEntity> entity, DependencyContainer& container) override;
  void Cleanup() override;

 protected:
  void OnCreated() override;
  void UpdateView() override;
  void OnCurrencyChanged(const std::string& currencyId) override;
  void UpdateButtons() override;
  void UpdateRequirements() override;
  void UpdateSliderText(const std::string& payoutText) override;

 private:
  void OnFrame() override;
  void SetupUnitButtons();
  void UpdateUnitText();
  [[nodiscard]] int MaxUnits() const;
  [[nodiscard]] GeneratorEntity& generator() const;

  Economy* _economy = nullptr;
  std::vector<std::string> _automateRequirementIds;
  Lifetime _unitSubscription;
  Handle<Text> _generatorUnits;
  Handle<Button> _buyUnitButton;
  Handle<Button> _buyMaxUnitsButton;
  Handle<Button> _automateButton;
  Handle<Slider> _autoProgressSlider;
  /// Laid over the automation bar; it scrolls while shown.
  Handle<Image> _autoProgressSliderLines;
  Handle<Text> _requirementTitle;
};

}  // namespace qf::cranwork
