#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/scene/component.h"

namespace qf {
class Button;
class Image;
class Text;
}  // namespace qf

namespace qf::cranwork {
class Currency;
class IEventManager;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class CurrencyService;
class Routiner;

/// A counter that glides towards what the player holds of one currency, and can be held back while coins fly to it.
class UICurrency final : public Component {
 public:
  static constexpr float DAMP = 20;
  static constexpr float kOffsetSeconds = 5;

  void Describe(Fields& f) override;

  /// As authored: "soft_currency" also in a live event that has its own.
  [[nodiscard]] const std::string& currencyId() const { return m_currencyId; }
  /// What it counts in this content. None before its node was first active.
  [[nodiscard]] const std::shared_ptr<cranwork::Currency>& currency() const { return m_currency; }
  [[nodiscard]] Image& icon() const;

  /// Shifts what is shown until `RemoveOffset`, or for `kOffsetSeconds` at most. Throws when the id is in use.
  void AddOffset(const std::string& id, double offset);
  void RemoveOffset(const std::string& id);

  /// An area over the counter that a tutorial can have tapped. The tap hides it again.
  [[nodiscard]] Button& TutorialButton() const;
  void ActivateTutorialButton();
  void DeactivateTutorialButton();
  /// None for a currency that the store does not sell.
  [[nodiscard]] Button* UiStoreButton() const;

 private:
  struct Offset {
    double amount = 0;
    RoutineHandle expiry;
  };

  void OnCreated() override;
  void OnStart() override;
  void OnFrame() override;
  void Want(double amount);
  void Show(double amount);

  Handle<Image> m_currencyIcon;
  std::string m_currencyId;
  Handle<Text> m_currencyAmountText;
  bool m_autoUpdate = true;
  Handle<Button> m_tutorialButton;
  Handle<Button> m_uiStoreButton;

  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<AssetService> m_assetService{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<Routiner> m_routiner{this};

  std::shared_ptr<cranwork::Currency> m_currency;
  bool m_isIdleCurrency = false;
  double m_currentAmount = 0;
  double m_wantedAmount = 0;
  std::map<std::string, Offset> m_offsets;
};

}  // namespace qf::game
