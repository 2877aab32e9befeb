#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/inject/injected.h"
#include "engine/render/sprite.h"
#include "engine/scene/template.h"

namespace qf::cranwork {
class CollectorEntity;
class Currency;
struct CurrencyData;
class Goal;
class IStaticDataManager;
}  // namespace qf::cranwork

namespace qf::game {

struct ActiveContent;
class AssetManager;
class CurrencyService;

enum class CardViewType { Big, Medium, Small };

constexpr auto EnumNames(CardViewType) {
  using enum CardViewType;
  return std::to_array<EnumName<CardViewType>>({{"Big", Big}, {"Medium", Medium}, {"Small", Small}});
}

/// Knows where each kind of art lies; asset_service.cpp reads as the table of paths. A missing asset never throws:
/// a getter answers with its fallback, or with none, which callers show as nothing.
class AssetService : public Injectable {
 public:
  using Name = std::string_view;

  static constexpr Name DYNAMIC_PATH = "Assets/Assets/Dynamic";

  using Injectable::Injectable;

  /// A `Sprite` or a `Template` by its path below `DYNAMIC_PATH`, with the extension.
  template <class T>
  [[nodiscard]] std::shared_ptr<const T> GetAssetAtPath(Name path) const;

  // Currencies and cards.
  SpriteRef GetCurrencySprite(const cranwork::CurrencyData& currency) const;
  SpriteRef GetCurrencySprite(const cranwork::CurrencyData* currency) const;
  /// A card's small icon, or its standard costume's; any other currency's sprite.
  SpriteRef GetCurrencyIcon(const cranwork::CurrencyData& currency) const;
  SpriteRef GetGenericCurrencyIcon() const;
  SpriteRef GetRewardIcon(Name resource) const;
  SpriteRef GetGachaIcon(Name resource) const;
  SpriteRef GetGachaBgIcon(Name resource) const;
  SpriteRef GetFrameRarity(Name rarityId) const;
  SpriteRef GetDefaultCardFrame() const;
  SpriteRef GetStoreFrameCurrency(const cranwork::CurrencyData& currency) const;
  SpriteRef GetFacebookFrameTheme() const;
  SpriteRef GetCostumeIcon(Name state) const;
  SpriteRef GetModifierCategoryIcon(Name modifierCategoryId) const;
  SpriteRef GetCategoryModifierIcon(Name modifierCategoryId) const;
  /// The icon of what the first modifier of a card, or of a costume's card, affects.
  SpriteRef GetModifiableIcon(const cranwork::Currency& card) const;

  // Goals. None gives the generic icon.
  SpriteRef GetGoalIcon(const cranwork::Goal* goal) const;
  SpriteRef GetGoalProgressionIcon(const cranwork::Goal* goal) const;

  // Generators and collectors. With `toEvent`, the running event's own picture comes first.
  TemplateRef GetGeneratorTemplate(Name resource) const;
  SpriteRef GetGeneratorMiniatureSprite(const cranwork::CurrencyData& card) const;
  SpriteRef GetGeneratorCharacterSprite(Name charactersKey, bool toEvent) const;
  /// None, without an error, when there is no such sprite.
  SpriteRef FindGeneratorCharacterSprite(Name charactersKey, bool toEvent) const;
  SpriteRef GetLockedGeneratorImage(Name resource, bool toEvent) const;
  /// None, without an error, when there is no such sprite.
  SpriteRef FindLockedGeneratorImage(Name resource, bool toEvent) const;
  SpriteRef GetVipCollectorUISprite(Name resource) const;
  SpriteRef GetCollectorPayoutIcon(const cranwork::CollectorEntity& collector) const;

  // The town. A block falls back on the category "Generic", and a map on the default one.
  TemplateRef GetCityBlockSingle(Name category) const;
  TemplateRef GetCityBlockDual(Name category) const;
  TemplateRef GetCityBlockDivisor(Name category) const;
  TemplateRef GetCityBlockEmpty(Name category) const;
  TemplateRef GetCityBlockFront(Name category) const;
  TemplateRef GetBottomMap(Name name) const;
  TemplateRef GetTopMap(Name name) const;
  TemplateRef GetVideoAdsCharacters(Name templateName) const;

  // The interface's sprites.
  SpriteRef GetIcon(Name resource) const;
  /// As `GetIcon`, without the "icon_" and without an error line.
  SpriteRef GetUiIcon(Name iconName) const;
  SpriteRef GetSaveStatusIcon(Name suffix) const;
  SpriteRef GetButtonSprite(Name resource) const;
  SpriteRef GetHUDSprite(Name name) const;
  SpriteRef GetBoostAdIcon(bool active) const;
  SpriteRef GetBonusVideoAdIcon() const;
  SpriteRef GetDropdownSprite(Name resource) const;
  SpriteRef GetTitleBackground(Name type) const;
  SpriteRef GetItemContainerBackground(Name type) const;
  SpriteRef GetBaseBackground(Name type) const;
  SpriteRef GetScreenBackground(Name screenName, Name backgroundName) const;
  SpriteRef GetStoreItemSprite(Name storePackName) const;
  SpriteRef GetLoadingWheelSprite(Name loadingWheelId) const;
  SpriteRef GetInGameLoadingBackground(Name loadingBackgroundName) const;
  /// The name includes the extension.
  SpriteRef GetInGameLoadingSprite(Name fileName) const;
  SpriteRef GetGeneralSprite(Name spriteName) const;
  SpriteRef GetTutorialSprite(Name resource) const;
  SpriteRef GetMementoSprite(Name mementoResource) const;

  // The interface's templates.
  TemplateRef GetGachaView() const;
  TemplateRef GetCardView() const;
  TemplateRef GetCardView(CardViewType type) const;
  TemplateRef GetSmallCardView() const;
  TemplateRef GetCostumeView() const;
  TemplateRef GetCoolKidsRewardRanking() const;
  TemplateRef GetInfoContainer() const;
  TemplateRef GetSpecialOfferButton(Name resource) const;
  TemplateRef GetSpecialOffer(Name specialOfferResource) const;

  // Boss fights. A missing sprite is Velvina's, or Tobin's.
  SpriteRef GetBossFightEnemyIdleSprite(Name characterId) const;
  SpriteRef GetBossFightEnemyAttackSprite(Name characterId) const;
  SpriteRef GetBossFightEnemyProjectileSprite(Name characterId) const;
  SpriteRef GetBossFightPlayerIdleSprite(Name characterId) const;
  SpriteRef GetBossFightPlayerJumpSprite(Name characterId) const;
  SpriteRef GetBossFightPlayerDuckSprite(Name characterId) const;

  // Story scenes.
  TemplateRef GetPlotPointSkeldaActor(Name actorKey) const;
  TemplateRef GetPlotPointStaticActor(Name actorKey, Name costume, Name animation) const;
  SpriteRef GetPlotPointActorSprite(Name actorKey, Name costume, Name animation) const;
  TemplateRef GetBasePlotPointActor() const;
  TemplateRef GetPlotPointBackground(Name backgroundKey) const;
  /// A character card's actor standing in its costume, or else the card's own sprite.
  SpriteRef GetCharacterPlotPointImage(const cranwork::Currency& card) const;
  /// None unless it is a character's card.
  TemplateRef GetCharacterPlotPointSkeldaTemplate(const cranwork::Currency& card) const;

 private:
  // A pattern is a path below `DYNAMIC_PATH`, with places for the names. A sprite that is not there is logged once;
  // FindSpriteAt is for a look that has a fallback.
  SpriteRef SpriteAt(Name pattern, const auto&... names) const;
  SpriteRef FindSpriteAt(Name pattern, const auto&... names) const;
  TemplateRef TemplateAt(Name pattern, const auto&... names) const;
  template <class T>
  std::shared_ptr<const T> FirstOf(Name pattern, Name name, Name fallback) const;
  /// Logs a sprite that is missing, once.
  void NoteMissingSprite(const std::string& path) const;
  /// The current event's own look first, when `toEvent`.
  SpriteRef FindEventSpriteAt(Name pattern, Name name, bool toEvent) const;
  SpriteRef EventSpriteAt(Name pattern, Name name, bool toEvent) const;
  TemplateRef CityBlock(Name primaryType, Name secondaryType, Name category) const;
  SpriteRef Fighter(Name side, Name characterId, Name type) const;

  Injected<AssetManager> m_assetManager{this};
  Injected<ActiveContent> m_activeContent{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  mutable std::unordered_set<std::string> m_missingSprites;
};

}  // namespace qf::game
