#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "game/services/asset_service.h"

namespace qf {
class Image;
class Text;
}  // namespace qf

namespace qf::cranwork {
class Content;
class CurrencyManager;
class UpgradeableCurrency;
}  // namespace qf::cranwork

namespace qf::game {

class GoalProgressBar;
class I18N;

/// Bound by whoever keeps track of the cards that have not been looked at yet.
class INewCards {
 public:
  virtual ~INewCards() = default;
  [[nodiscard]] virtual bool HasNewNotification(std::string_view upgradeableCurrencyId) const = 0;
};

/// Bound by the store, whose packs give a live event's soft currency its picture.
class ISoftCurrencyBundles {
 public:
  virtual ~ISoftCurrencyBundles() = default;
  /// The `resource` of the active store's first one; none when it has none.
  [[nodiscard]] virtual std::optional<std::string> FirstSoftBundleResource() const = 0;
};

/// `IGNORE` leaves the colours to whether the card is obtained. `NONE` is only for `Refresh`: keep the mode.
enum class CardViewColor { IGNORE, FORCE_COLOR, FORCE_GRAY_SCALE, NONE };

struct CardViewData {
  std::shared_ptr<cranwork::Currency> currency;
  /// A card's level and progress.
  bool shouldShowInfo = false;
  /// A finished text, such as "x12".
  std::string amountWon;
  CardViewColor color = CardViewColor::IGNORE;
  bool isToShowCostumeIcon = false;
  bool showNewBadgeWhenNotObtained = false;
  bool isFacebookReward = false;
};

/// The text of a card's progress once it has reached its last level.
inline constexpr std::string_view kCardMaxLevelKey = "card.max_level";

/// How many copies the card's next level takes. None at the last level, or when it takes no cards.
[[nodiscard]] std::optional<double> CardsForNextLevel(const cranwork::UpgradeableCurrency& card,
                                                      const cranwork::CurrencyManager& currencies);

/// A card, or any other currency dressed as one. Big is 300x380, medium 240x304 and small 132x168; the first two
/// hang their progress bar up to 60 below that. It takes no taps itself. A template can hold one as
/// `<use template="cards/mediumcardview"/>`, to be filled by `SetData`.
class CardView final : public Component {
 public:
  static constexpr std::string_view NOT_FOUND_FRAME = "not_found";

  static CardView& Create(Node& parent, CardViewType type, CardViewData data);

  void Describe(Fields& f) override;

  /// Without a currency it draws nothing new.
  void SetData(CardViewData data);
  void Refresh(CardViewColor color = CardViewColor::NONE);
  /// A card that stands for no currency.
  void SetCardView(std::string title, SpriteRef sprite, std::string amount);
  /// An empty key takes the new-card badge away for good; any other shows it.
  void SetBadge(std::string_view textKey);
  void SetUpLevelInformation(bool show);
  /// Its size in a layout, and everything on it.
  void MultiplyScale(float multiplier);
  /// A gleam crosses it, as for a card that has just been won.
  void Shine();

  [[nodiscard]] const CardViewData& data() const { return m_cardViewData; }
  [[nodiscard]] const std::shared_ptr<cranwork::Currency>& currency() const { return m_cardViewData.currency; }
  /// None for a plain currency.
  [[nodiscard]] std::shared_ptr<cranwork::UpgradeableCurrency> upgradeableCurrency() const;
  /// True for a plain currency.
  [[nodiscard]] bool IsObtained() const;
  [[nodiscard]] bool IsLocked() const;
  [[nodiscard]] bool IsToShowNewBadgeIcon() const;
  /// As of the last refresh that showed its progress.
  [[nodiscard]] bool CanUpgrade() const { return m_canUpgrade; }

 private:
  void OnEnabled() override;
  void ShowLock();
  void ShowCard(const cranwork::UpgradeableCurrency& card);
  void ShowPlainCurrency();
  [[nodiscard]] SpriteRef PlainCurrencySprite() const;
  void Tint();
  void PopulateInfo(const cranwork::UpgradeableCurrency& card);
  void ShowProgress(float progress, std::string text, bool canUpgrade);

  CardViewType m_cardViewType = CardViewType::Big;
  Color m_lockedColor{1, 70 / 255.0f, 1, 1};
  Color m_unlockedColor;
  Handle<Node> m_face;
  Handle<Image> m_cardRarityFrameImage;
  Handle<Image> m_cardAvatarImage;
  Handle<Image> m_currencyIcon;
  Handle<Image> m_currencyFrame;
  Handle<Text> m_cardNameText;
  Handle<Text> m_amountWonText;
  Handle<Text> m_seasonUnlockedText;
  Handle<Text> m_purpleCardLevel;
  Handle<Text> m_greenCardLevel;
  Handle<GoalProgressBar> m_sliderInfo;
  Handle<Node> m_unlockedContainer;
  Handle<Node> m_lockedContainer;
  Handle<Node> m_lockedFrame;
  Handle<Node> m_eventLockedFrame;
  Handle<Node> m_cardLevelContainer;
  Handle<Node> m_cardInfoContainer;
  Handle<Node> m_costumeIconContainer;
  Handle<Node> m_facebookIconContainer;
  Handle<Node> m_newBadgeIcon;
  Handle<Image> m_activityIcon;
  Handle<Node> m_purpleBackground;
  Handle<Node> m_levelUpArrow;

  Injected<ISoftCurrencyBundles> m_store{this};
  Injected<INewCards> m_notificationManager{this};
  Injected<AssetService> m_assetService{this};
  Injected<I18N> m_i18n{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::Content> m_content{this};
  Injected<CurrencyService> m_currencyService{this};

  CardViewData m_cardViewData;
  float m_progress = 0;
  bool m_hasBadge = true;
  bool m_canUpgrade = false;
};

}  // namespace qf::game
