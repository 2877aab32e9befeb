#pragma once

#include <span>

#include "game/cards/upgrading_currency_screen.h"

namespace qf::cranwork {
class IStaticDataManager;
}

namespace qf::game {

/// What a costume does: the generator that it helps, or the special icon of a bonus for all, and up to two rows.
class CharacterInfoContainerItem final : public Component {
 public:
  /// Made from `AssetService::GetInfoContainer`, below `parent`.
  static CharacterInfoContainerItem& Create(Node& parent, std::span<const cranwork::ModifierData> modifiers, int level,
                                            bool showInPercent = false);

  void Describe(Fields& f) override;

  void SetCharacterInfo(std::span<const cranwork::ModifierData> modifiers, int level, bool showInPercent = false);

 private:
  Handle<Image> m_specialCardIcon;
  Handle<CardView> m_cardView;
  Handle<Text> m_label;
  Handle<GeneratorBonusItem> m_firstBonus;
  Handle<GeneratorBonusItem> m_secondBonus;
  Injected<AssetService> m_assetService{this};
  Injected<I18N> m_i18n{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
};

}  // namespace qf::game
