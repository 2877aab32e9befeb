#pragma once

#include <string>
#include <vector>

#include "cranwork/runtime/value_records.h"
#include "game/ui/screens/ui_screen.h"

namespace qf {
class ScrollView;
}

namespace qf::cranwork {
class CurrencyManager;
}

namespace qf::game {

class AssetService;
class I18N;
class UIExplosionService;

struct GenericRewardScreenData {
  /// Finished texts.
  std::string title;
  std::string description;
  std::vector<cranwork::CurrencyAmount> currencyAmounts;
  /// With a currency, the confirm button shows it and the cost.
  std::string iconCurrencyId;
  std::string costText;
  /// Confirming flies the amounts to their counters.
  bool explodeOnHide = false;
  Action onConfirm;
  /// Without it there is no cancel button.
  Action onCancel;
};

/// Shows what the player is about to get, and what it costs.
class GenericRewardScreen final : public UIScreenWith<GenericRewardScreenData> {
 public:
  void Describe(Fields& f) override;

 private:
  void OnInit() override;
  void Populate() override;
  void ShowCards();
  void Confirm();

  Handle<Text> m_title;
  Handle<Text> m_description;
  Handle<Node> m_viewport;
  Handle<ScrollView> m_list;
  Handle<Button> m_confirmButton;
  Handle<Text> m_confirmText;
  Handle<Image> m_costIcon;
  Handle<Button> m_cancelButton;
  Injected<I18N> m_i18n{this};
  Injected<AssetService> m_assetService{this};
  Injected<cranwork::CurrencyManager> m_currencies{this};
  Injected<UIExplosionService> m_explosions{this};
};

}  // namespace qf::game
