#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/template.h"
#include "game/ui/screens/ui_screen.h"

namespace qf {
class Dropdown;
class ScrollView;
}  // namespace qf

namespace qf::cranwork {
class Character;
class Content;
class CurrencyManager;
class IEventManager;
class ILoaderService;
class IStaticDataManager;
class UpgradeableCurrency;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class I18N;
class ICharacterUpgrades;
class UpgradeableCharacterItem;

/// The characters' tab: a card for each character of the content, in three sections (obtained, not found yet,
/// locked), sorted and filtered by the two dropdowns. A tap on a card opens its upgrade screen.
class UICharacterListScreen final : public UIScreen, public IMenuScreen {
 public:
  static constexpr std::string_view MODIFIER_BONUS_KEY_FORMAT = "modifier.{0}.name";
  static constexpr std::string_view GENERATOR_KEY_FORMAT = "currency.{0}.name";
  static constexpr std::string_view DROPDOWN_SELECTED_SPRITE_RESOURCE = "dropdown_background_selected";
  static constexpr std::string_view COLLECTOR_KEY = "collector";

  void Describe(Fields& f) override;

  /// The row that shows the card, or the costume that its character wears; none when there is none.
  [[nodiscard]] Node* GetUpgradeableCharacterItemCard(std::string_view cardId) const;
  /// The costume that the card's character wears, or the id itself when no character has the card.
  [[nodiscard]] std::string GetCharacterId(std::string_view cardId) const;
  [[nodiscard]] ScrollView& ScrollRect() const { return *m_scrollRect; }
  /// In the order of the last sort.
  [[nodiscard]] const std::vector<Handle<UpgradeableCharacterItem>>& items() const { return m_items; }
  /// Tweens the list from the top to the card's row. Nothing happens for a card without a row.
  void ScrollToCard(std::string_view cardId);

  /// Picks an option as the player would.
  void CallOrderOption(int index);
  void CallFilterOption(int index);

 private:
  using Filter = std::function<bool(const UpgradeableCharacterItem&)>;

  void OnInit() override;
  void OnBeforeShow() override;
  void OnRefresh() override { RefreshCards(); }
  void SetupOrderByDropdown();
  void SetupFilterByDropdown();
  void SetupInitialData();
  void UpdateUnlockedText();
  void RefreshCards();
  void UpdateDivText();
  void ApplyFilter();
  void SortBy(const std::function<double(const UpgradeableCharacterItem&)>& key);
  void UpdateUpgradeableItemSiblingOrder();
  void MarkChosen(const Handle<Image>& background);
  [[nodiscard]] bool ThisEpisode(const UpgradeableCharacterItem& item) const;
  [[nodiscard]] Node& ContainerFor(const UpgradeableCharacterItem& item) const;

  Handle<ScrollView> m_scrollRect;
  Handle<Node> m_unlockedContainer;
  Handle<Node> m_notFoundContainer;
  Handle<Node> m_lockedContainer;
  Handle<Node> m_notFoundDivContainer;
  Handle<Node> m_lockedDivContainer;
  Handle<Text> m_futureStageText;
  Handle<Text> m_quantityAvailable;
  Handle<Button> m_closeButton;
  Handle<Dropdown> m_orderByDropdown;
  Handle<Dropdown> m_filterByDropdown;
  Handle<Image> m_orderByDropdownBackgroundImage;
  Handle<Image> m_filterByDropdownBackgroundImage;
  TemplateRef m_itemTemplate;

  Injected<cranwork::ILoaderService> m_loaderService{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<cranwork::Content> m_content{this};
  Injected<I18N> m_i18n{this};
  Injected<AssetService> m_assetService{this};
  Injected<ICharacterUpgrades> m_upgrades{this};

  std::vector<std::shared_ptr<cranwork::Character>> m_characters;
  std::vector<Handle<UpgradeableCharacterItem>> m_items;
  int m_countObtained = 0;
  int m_contentTotalCards = 0;
  std::map<int, std::function<void()>> m_orderByOptions;
  std::map<int, std::function<void()>> m_filterByOptions;
  Filter m_currentFilterMethod;
  std::string m_generatorIdToFilter;
  std::string m_bonusIdToFilter;
  bool m_refreshing = false;
};

}  // namespace qf::game
